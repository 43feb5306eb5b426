/*
 * Plays the game's sound effects and its background music. Effects go through a pool of players
 * that grows on demand up to a limit, while music has one player of its own whose clips are loaded
 * on first use. Both obey mute flags that Start takes from the GameManager's single sound setting,
 * and the on and off switches write that setting back. Muting must come with stopping, because the
 * flags only prevent new playback.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>

#include "engine/audio/clip.h"
#include "engine/audio/player.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "game/audio/sound_recipes.h"
#include "game/state/game_manager.h"

AudioManager* AudioManager::Ins = nullptr;

AudioManager::AudioManager(const AudioManager& other)
    : Behaviour<AudioManager>(other),
      infors(other.infors),
      maxAudioSource(other.maxAudioSource),
      musicAudio(other.musicAudio),
      isMuteSound(other.isMuteSound),
      isMuteMusic(other.isMuteMusic),
      type(other.type),
      BG1(other.BG1),
      BG2(other.BG2),
      InstarLevel(other.InstarLevel),
      isDes(other.isDes),
      VolumeBG(other.VolumeBG),
      VolumeSound(other.VolumeSound),
      loadTrack(other.loadTrack) {}  // a copy makes its own effect players

AudioManager::~AudioManager() {
    if (Ins == this) Ins = nullptr;
}

void AudioManager::Awake() {
    Ins = this;
    audios.clear();
}

// The copy constructor takes the original's music player; this redirects the pointer to the
// clone's own, so the two do not drive the same player.
void AudioManager::OnCloned(const engine::CloneMap& map) {
    musicAudio = map.Map(musicAudio);
}

void AudioManager::Start() {
    bool on = true;
    if (GameManager::Ins) {
        on = GameManager::Ins->IsOnSound();
    } else {
        engine().log().Warning("AudioManager: no GameManager; sound starts on");
    }
    // Set before any music is asked for, since PlayMusic does nothing while muted.
    isMuteSound = !on;
    isMuteMusic = !on;
    PlayRandomOrdinaryTrack();
}

void AudioManager::PlayRandomOrdinaryTrack() {
    PlayMusic(engine().random().Range(0, 2) == 0 ? MusicType::BG1 : MusicType::BG2);
}

AudioInfo AudioManager::GetClip(SoundType soundType) const {
    auto it = std::find_if(infors.begin(), infors.end(),
                           [&](const AudioInfo& row) { return row.type == soundType; });
    // A type without a row yields a default AudioInfo; with duplicate rows the first one wins.
    return it == infors.end() ? AudioInfo{} : *it;
}

engine::audio::Player* AudioManager::GetAudioSource() {
    // Idle players are reused before a new one is added. With a limit of 3, a fourth sound during
    // three playing ones gets nullptr.
    for (engine::audio::Player* p : audios)
        if (!p->IsPlaying()) return p;
    if (static_cast<int32_t>(audios.size()) < maxAudioSource) {
        audios.push_back(node().AddComponent<engine::audio::Player>());
        return audios.back();
    }
    return nullptr;
}

void AudioManager::PlaySound(SoundType soundType) {
    if (isMuteSound) return;
    engine::audio::Player* source = GetAudioSource();
    if (!source) return;  // every player busy: the sound is dropped
    // Recorded only once a player is found, so muted and dropped sounds do not appear. The oldest
    // entry leaves when the list exceeds kRecentSounds.
    recentSounds_.push_back(soundType);
    if (recentSounds_.size() > kRecentSounds) recentSounds_.pop_front();
    const AudioInfo info = GetClip(soundType);
    // A row volume of 0.5 with VolumeSound 0.8 plays at 0.4.
    source->SetVolume(info.volume * VolumeSound);
    // A looping sound keeps its player occupied until StopSound or OffSound stops it.
    if (SoundLoops(soundType)) {
        source->SetClip(info.clip);
        source->SetLoop(true);
        source->Play();
    } else {
        source->PlayOneShot(info.clip);
    }
}

// Returns a reference so that PlayMusic can store a freshly loaded clip in the field itself.
std::shared_ptr<const engine::audio::Clip>& AudioManager::TrackClip(MusicType track) {
    switch (track) {
        case MusicType::BG2:
            return BG2;
        case MusicType::InStarLevel:
            return InstarLevel;
        default:
            return BG1;
    }
}

// Multiplies VolumeBG to balance the tracks: at 0.2, BG1 plays at 0.6, BG2 at 0.2 and InStarLevel
// at 0.3. Zero marks a value that is no track.
float AudioManager::TrackFactor(MusicType track) {
    switch (track) {
        case MusicType::BG1:
            return 3;
        case MusicType::BG2:
            return 1;
        case MusicType::InStarLevel:
            return 1.5f;
    }
    return 0;
}

void AudioManager::PlayMusic(MusicType track) {
    if (isMuteMusic || !musicAudio) return;
    // Asking for the current track again only restarts it; its clip and volume, including one set
    // by ChangeMusicVolume, stay as they are.
    if (!(track == type && musicAudio->clip())) {
        type = track;
        const float factor = TrackFactor(track);
        if (factor <= 0) return;  // not a track: nothing starts, the value stays stored
        const float volume = VolumeBG * factor;
        auto& clip = TrackClip(track);
        // Loaded once and kept; a load that returned null is tried again on the next request.
        if (!clip && loadTrack) clip = loadTrack(track);
        musicAudio->SetClip(clip);
        musicAudio->SetLoop(true);
        musicAudio->SetVolume(volume);
    }
    musicAudio->Play();  // from the beginning, also when it was already playing
}

void AudioManager::ChestSound(int index) {
    switch (index) {
        case 1:
            PlaySound(SoundType::OpenChest1);
            break;
        case 2:
            PlaySound(SoundType::OpenChest2);
            break;
        case 3:
            PlaySound(SoundType::OpenChest3);
            break;
        default:
            break;
    }
}

void AudioManager::StopSound(SoundType soundType) {
    const AudioInfo info = GetClip(soundType);
    // Without this, a type with no clip would match players whose own clip is null.
    if (!info.clip) return;
    for (engine::audio::Player* p : audios)
        if (p->clip() == info.clip && p->IsPlaying()) p->Stop();
}

void AudioManager::OffSound() {
    for (engine::audio::Player* p : audios) p->Stop();
}

void AudioManager::TurnOffSound() {
    if (GameManager::Ins) GameManager::Ins->SetIsOnSound(false);
    // The flags block new playback; the calls below silence what is already running.
    isMuteSound = true;
    isMuteMusic = true;
    OffSound();
    if (musicAudio) musicAudio->Stop();
}

void AudioManager::TurnOnSound() {
    if (GameManager::Ins) GameManager::Ins->SetIsOnSound(true);
    // Cleared first, or PlayMusic would return at once. Stopped effects do not resume.
    isMuteSound = false;
    isMuteMusic = false;
    PlayRandomOrdinaryTrack();
}

void AudioManager::ChangeMusicVolume() {
    if (!musicAudio) return;
    isDes = !isDes;
    // Alternates between two fixed levels, 0.3 first if isDes was false, regardless of VolumeBG
    // and the track's factor. The level lasts until PlayMusic changes track.
    musicAudio->SetVolume(isDes ? 0.3f : 0.7f);
}
