#include "game/scene/game_scene.h"

void BuildLiquid(GameScene& /*scene*/) {}
