#include "game/audio/game_sounds.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/device.h"
#include "engine/audio/player.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/storage/data_folder.h"
#include "game/audio/audio_manager.h"
#include "game/audio/recording_job.h"
#include "game/audio/sound_recipes.h"
#include "game/audio/sound_store.h"

namespace {

// Each effect's own volume in the table, balanced by ear against the others; the looping Roll
// sits lowest because it runs for seconds. Lose is a long soft tone with much more body than
// Win's bells: it sits lower, so a pass always sounds brighter than a fail.
constexpr float kEffectVolume[kSoundTypeCount] = {
    0.8f,   // Clear
    0.9f,   // Check
    0.9f,   // Win
    0.55f,  // Lose
    0.85f,  // OpenChest1
    0.85f,  // OpenChest2
    0.9f,   // OpenChest3
    0.75f,  // Bonus
    0.8f,   // LoadingStar
    0.9f,   // LevelClear
    0.5f,   // Roll
    0.9f,   // StarLevelDone
    0.45f,  // Tap
    0.35f,  // Pour
};

using Wav = std::vector<uint8_t>;
using ClipPtr = std::shared_ptr<const engine::audio::Clip>;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

/// Reads or synthesizes the recordings away from the frames and hands them to the manager as
/// they come in, so neither start-up nor play waits for a synthesizer. The work starts once the
/// first frame is on screen: until then the cores are the first frame's. A track asked for
/// before it is ready starts the moment it arrives.
class SoundLoader : public engine::Behaviour<SoundLoader> {
public:
    SoundLoader() = default;
    SoundLoader(AudioManager* manager, std::shared_ptr<const SoundStore> store)
        : manager_(manager), store_(std::move(store)) {}
    // A copy of the scene loads nothing of its own.
    SoundLoader(const SoundLoader&) : Behaviour() {}

    void Update() override {
        if (manager_ && jobs_.empty() && engine().frame() > 1) Launch();
        Collect();
    }

    /// Takes a recording that has come in. Each becomes a clip on the frame's own thread (the
    /// mixer copies and converts it), so a frame takes one at most, and none before the first
    /// frame is on screen.
    void Collect() {
        if (!manager_ || engine().frame() == 0 || takenOnFrame_ == engine().frame()) return;
        for (size_t j = 0; j < jobs_.size(); ++j) {
            if (!jobs_[j].pending() || !jobs_[j].Ready()) continue;
            takenOnFrame_ = engine().frame();
            if (j < kSoundTypeCount)
                AddEffect(static_cast<SoundType>(j), jobs_[j].Take());
            else
                AddTrack(static_cast<MusicType>(j - kSoundTypeCount), jobs_[j].Take());
            return;
        }
    }

    /// The track if it has arrived; else null, and it plays as soon as it does.
    ClipPtr Track(MusicType type) {
        const int i = static_cast<int>(type);
        if (i < 0 || i >= kMusicTypeCount) return nullptr;
        Collect();
        wanted_[i] = !clips_[i];
        return clips_[i];
    }

private:
    void Launch() {
        start_ = std::chrono::steady_clock::now();
        for (int i = 0; i < kSoundTypeCount; ++i)
            jobs_.emplace_back(store_, Recording::Of(static_cast<SoundType>(i)));
        for (int i = 0; i < kMusicTypeCount; ++i)
            jobs_.emplace_back(store_, Recording::Of(static_cast<MusicType>(i)));
    }

    void AddEffect(SoundType type, const Wav& wav) {
        const int i = static_cast<int>(type);
        manager_->infors.push_back(
            {type, engine::audio::Clip::FromWav(engine().audio(), SoundName(type), wav),
             kEffectVolume[i]});
        // In the table's order whatever order they arrive in.
        std::sort(manager_->infors.begin(), manager_->infors.end(),
                  [](const AudioInfo& a, const AudioInfo& b) { return a.type < b.type; });
        if (++effectsIn_ == kSoundTypeCount)
            engine().log().Info("audio: " + std::to_string(kSoundTypeCount) + " effects ready in " +
                                Ms(MillisecondsSince(start_)) + " (" + store_->folder() + ")");
    }

    void AddTrack(MusicType type, const Wav& wav) {
        const int i = static_cast<int>(type);
        clips_[i] = engine::audio::Clip::FromWav(engine().audio(), MusicName(type), wav);
        engine().log().Info(std::string("audio: track ") + MusicName(type) + " ready in " +
                            Ms(MillisecondsSince(start_)));
        // The track was asked for while it was still on its way.
        if (manager_->type == type && !manager_->isMuteMusic && manager_->musicAudio &&
            !manager_->musicAudio->clip() && wanted_[i])
            manager_->PlayMusic(type);
    }

    AudioManager* manager_ = nullptr;
    std::shared_ptr<const SoundStore> store_;
    std::chrono::steady_clock::time_point start_;
    std::vector<RecordingJob> jobs_;  // the effects in their order, then the tracks
    long takenOnFrame_ = -1;
    int effectsIn_ = 0;
    std::array<ClipPtr, kMusicTypeCount> clips_;
    std::array<bool, kMusicTypeCount> wanted_{};
};

}  // namespace

float EffectVolume(SoundType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kSoundTypeCount ? kEffectVolume[i] : 0;
}

void LoadGameSounds(AudioManager& manager) {
    engine::Engine& engine = manager.engine();
    engine::audio::Device* device = &engine.audio();
    manager.infors.clear();
    if (engine.config().headless || !device->mixerOpen()) {
        // Nothing will be heard: clips that only know their length, nothing synthesized.
        for (int i = 0; i < kSoundTypeCount; ++i) {
            const auto type = static_cast<SoundType>(i);
            manager.infors.push_back(
                {type, engine::audio::Clip::Silent(SoundName(type), SoundSeconds(type)),
                 kEffectVolume[i]});
        }
        manager.loadTrack = [](MusicType type) {
            return engine::audio::Clip::Silent(MusicName(type), MusicSeconds(type));
        };
        return;
    }
    auto store = std::make_shared<const SoundStore>(engine.dataFolder().PathOf("sounds"));
    auto* loader = manager.node().AddComponent<SoundLoader>(&manager, store);
    manager.loadTrack = [loader](MusicType type) { return loader->Track(type); };
}

AudioManager& CreateAudioManager(engine::Scene& scene, engine::Node* parent) {
    engine::Node& node = scene.CreateNode("AudioManager", parent);
    AudioManager* manager = node.AddComponent<AudioManager>();
    engine::Node& music = scene.CreateNode("Music", &node);
    manager->musicAudio = music.AddComponent<engine::audio::Player>();
    LoadGameSounds(*manager);
    return *manager;
}
