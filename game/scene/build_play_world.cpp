#include "game/scene/game_scene.h"

void BuildPlayWorld(GameScene& /*scene*/) {}
