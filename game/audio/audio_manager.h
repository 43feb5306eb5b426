#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/audio/sound_type.h"

namespace engine::audio {
class Clip;
class Player;
}  // namespace engine::audio

/// One row of the effect table.
struct AudioInfo {
    SoundType type = SoundType::Clear;
    /// Null in the empty record.
    std::shared_ptr<const engine::audio::Clip> clip;
    /// The row's own volume, 0..1.
    float volume = 0;
};

/// Plays the music on one player and the effects on a small, growing set of reused players.
/// One saved setting (`GameManager::IsOnSound`) switches both on and off together.
class AudioManager : public engine::Behaviour<AudioManager> {
public:
    /// The one instance, set in Awake.
    static AudioManager* Ins;

    /// The effect table; only the first row of each sound is used.
    std::vector<AudioInfo> infors;
    /// The most effect players that may exist.
    int32_t maxAudioSource = 6;
    /// The effect players made so far, in creation order; components of this manager's node.
    std::vector<engine::audio::Player*> audios;
    /// The music player, authored in the scene (not one of `audios`).
    engine::audio::Player* musicAudio = nullptr;
    bool isMuteSound = false;
    bool isMuteMusic = false;
    /// The track last set up.
    MusicType type = MusicType::BG1;
    std::shared_ptr<const engine::audio::Clip> BG1, BG2, InstarLevel;
    /// The music is ducked (see ChangeMusicVolume).
    bool isDes = false;
    /// Base music volume, 0..1.
    float VolumeBG = 0.3f;
    /// Factor on every effect's volume.
    float VolumeSound = 1.0f;

    /// Makes a track's clip when it is first needed and its field is still empty, so start-up
    /// need not render every track. May stay unset when the scene authors all three clips.
    std::function<std::shared_ptr<const engine::audio::Clip>(MusicType)> loadTrack;

    AudioManager() = default;
    AudioManager(const AudioManager& other);
    ~AudioManager() override;

    void Awake() override;
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    /// Plays one effect, unless effects are off or every player is busy.
    void PlaySound(SoundType type);
    /// The track's volume as a multiple of VolumeBG (its recording is levelled to match);
    /// 0 for what is not a track.
    static float TrackFactor(MusicType track);
    /// Sets up and (re)starts a track on the music player, unless music is off.
    void PlayMusic(MusicType type);
    /// OpenChest1, OpenChest2 or OpenChest3 for 1, 2 or 3; nothing for any other index.
    void ChestSound(int index);
    /// Stops the players running `type` (a loop: Roll, Pour).
    void StopSound(SoundType type);
    /// Stops every effect player (this ends the looping Roll). Music and settings stay.
    void OffSound();
    /// Switches all sound off and saves the setting.
    void TurnOffSound();
    /// Switches all sound on, saves the setting and starts a random ordinary track.
    void TurnOnSound();
    /// The first row for `type`, or the empty record (no clip, volume 0).
    AudioInfo GetClip(SoundType type) const;
    /// A free effect player, a new one while fewer than `maxAudioSource` exist, or null.
    engine::audio::Player* GetAudioSource();
    /// Toggles ducking of the music: 0.3 when ducked, 0.7 when not (replacing the track volume).
    void ChangeMusicVolume();

    /// BG1 or BG2, each with chance one half.
    void PlayRandomOrdinaryTrack();

    /// How many started effects recentSounds keeps.
    static constexpr size_t kRecentSounds = 8;
    /// The last effects started (not refused by the sound switch or busy players), oldest first;
    /// headless runs make no clips, but the effects are started all the same.
    const std::deque<SoundType>& recentSounds() const { return recentSounds_; }

private:
    std::deque<SoundType> recentSounds_;
    std::shared_ptr<const engine::audio::Clip>& TrackClip(MusicType type);
};
