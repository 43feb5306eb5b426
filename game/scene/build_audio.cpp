#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/audio/game_sounds.h"
#include "game/scene/game_scene.h"

void BuildAudio(GameScene& scene) { CreateAudioManager(scene.engine.scene(), scene.managers); }
