#include "game/scene/game_scene.h"

void BuildHud(GameScene& /*scene*/) {}
