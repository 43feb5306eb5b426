#include "game/scene/game_scene.h"

void BuildAudio(GameScene& /*scene*/) {}
