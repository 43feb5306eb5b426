#include "game/scene/game_scene.h"

void BuildScreens(GameScene& /*scene*/) {}
