#include "game/audio/game_sounds.h"

#include <chrono>
#include <cstdio>

#include "engine/audio/clip.h"
#include "engine/audio/player.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_recipes.h"

namespace {

// Each effect's own volume in the table, balanced by ear against the others; the looping Roll
// sits lowest because it runs for seconds.
constexpr float kEffectVolume[kSoundTypeCount] = {
    0.8f,   // Clear
    0.9f,   // Check
    0.9f,   // Win
    0.8f,   // Lose
    0.85f,  // OpenChest1
    0.85f,  // OpenChest2
    0.9f,   // OpenChest3
    0.75f,  // Bonus
    0.8f,   // LoadingStar
    0.9f,   // LevelClear
    0.5f,   // Roll
    0.9f,   // StarLevelDone
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

}  // namespace

void LoadGameSounds(AudioManager& manager) {
    engine::Engine& engine = manager.engine();
    const auto start = std::chrono::steady_clock::now();
    manager.infors.clear();
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        auto clip = engine::audio::Clip::FromWav(engine.audio(), SoundName(type), SoundWav(type));
        manager.infors.push_back({type, std::move(clip), kEffectVolume[i]});
    }
    engine.log().Info("audio: " + std::to_string(kSoundTypeCount) + " effects rendered in " +
                      Ms(MillisecondsSince(start)));
    engine::audio::Device* device = &engine.audio();
    engine::Log* log = &engine.log();
    manager.loadTrack = [device, log](MusicType type) {
        const auto begin = std::chrono::steady_clock::now();
        auto clip = engine::audio::Clip::FromWav(*device, MusicName(type), MusicWav(type));
        log->Info(std::string("audio: track ") + MusicName(type) + " rendered in " +
                  Ms(MillisecondsSince(begin)));
        return clip;
    };
}

AudioManager& CreateAudioManager(engine::Scene& scene, engine::Node* parent) {
    engine::Node& node = scene.CreateNode("AudioManager", parent);
    AudioManager* manager = node.AddComponent<AudioManager>();
    engine::Node& music = scene.CreateNode("Music", &node);
    manager->musicAudio = music.AddComponent<engine::audio::Player>();
    LoadGameSounds(*manager);
    return *manager;
}
