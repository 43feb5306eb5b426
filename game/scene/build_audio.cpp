/*
 * Creates the audio manager under the scene's managers, adds the pour sound to its node and ties
 * button presses to the tap sound.
 */
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/scene/game_scene.h"
#include "game/screens/pour_sound.h"

void BuildAudio(GameScene& scene) {
    AudioManager& audio = CreateAudioManager(scene.engine.scene(), scene.managers);
    audio.node().AddComponent<PourSound>();
    // Every touch of a button answers with a soft click.
    scene.engine.ui().onButtonPress = [](engine::ui::Button&) {
        // Looked up at each press, so without a manager the press is simply silent.
        if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::Tap);
    };
}
