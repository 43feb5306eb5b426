#include "game/scene/game_scene.h"

void BuildAds(GameScene& /*scene*/) {}
