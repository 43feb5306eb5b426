/*
 * Opens the audio output if it can and keeps a table of channels whose indices match the mixer's.
 * Opening settles the mode once, and whatever fails on the way leaves the device silent but
 * usable. Each play stamps its channel with a new ticket, and later calls act only if their voice
 * still carries that ticket, so a stale voice cannot disturb a newer sound. Whether a channel is
 * running comes from the mixer on a real device and from the game clock otherwise; reuse of
 * channels rests on the same answer.
 */
#include "engine/audio/device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"

namespace engine::audio {

namespace {

// Maps 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64 and 1.5 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

Device::Device(const EngineConfig& config, Log& log, const Time& time) : log_(log), time_(time) {
    Open(config);
}

// Every early return leaves `mode_` at Silent, and mixerOpen() tests that mode rather than
// `mixer_`, which may already be set by then.
void Device::Open(const EngineConfig& config) {
    if (!config.withAudio) return;  // silent by request
    std::string missing;
    mixer_ = MixerLibrary::Get(&missing);
    if (!mixer_) {
        log_.Warning("audio: " + missing + "; the game runs without sound");
        return;
    }
    // Mix_QuerySpec returns how many times the mixer has been opened. Its state is shared by the
    // whole process, so a second device must not take over its channels or close it.
    if (mixer_->Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        log_.Warning("audio: the mixer is already open for another engine; this one runs silent");
        return;
    }
    // Headless runs take the dummy driver even over an SDL_AUDIODRIVER from the environment, so
    // tests and CI run the mixer code without a sound card.
    if (config.headless)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("audio: no audio driver could start (") + SDL_GetError() +
                     "); the game runs without sound");
        return;
    }
    // Tells the destructor that this device started SDL audio and has to shut it down.
    sdlAudioInit_ = true;
    // 1024 frames: about 23 ms of latency, small enough for taps to feel immediate. The dummy
    // driver sleeps a buffer's length between mixes and two more when closing, so headless runs
    // take a small buffer and quit at once.
    const int frames = config.headless ? 128 : 1024;
    if (mixer_->Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kChannels, frames) != 0) {
        log_.Warning(std::string("audio: the output device could not be opened (") +
                     Mix_GetError() + "); the game runs without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
        return;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    // Decided by the driver SDL really started, not by `config.headless`, so a dummy driver chosen
    // any other way is clock-driven too.
    mode_ = driver_ == "dummy" ? DeviceMode::Dummy : DeviceMode::Real;
    // A count of -1 changes nothing and returns the current number of channels, from which
    // AddChannel grows.
    mixChannels_ = mixer_->Mix_AllocateChannels(-1);
    log_.Info("audio: mixer open on driver \"" + driver_ + "\"");
}

// Sounds are halted before the mixer closes, and the mixer closes before the SDL audio beneath it.
Device::~Device() {
    if (mixerOpen()) {
        mixer_->Mix_HaltChannel(-1);
        mixer_->Mix_CloseAudio();
    }
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double Device::Now() const {
    return time_.time;
}

// Returns the new index, or -1 at the limit. The mixer grows only when the table outgrows it: with
// 8 mixer channels, the ninth entry asks for 9. Growing the vector invalidates Channel references
// held by callers.
int Device::AddChannel() {
    if (static_cast<int>(channels_.size()) >= kMaxMixChannels) return -1;
    channels_.push_back({});
    const int needed = static_cast<int>(channels_.size());
    if (mixerOpen() && needed > mixChannels_) mixChannels_ = mixer_->Mix_AllocateChannels(needed);
    return needed - 1;
}

int Device::ReserveChannel() {
    for (int i = 0; i < channelCount(); ++i) {
        Channel& c = channels_[i];
        if (!c.reserved && !Runs(c, i)) {
            // By the game clock a sound can be over while the dummy driver is still consuming it,
            // so the channel is halted before reuse.
            if (mixerOpen()) mixer_->Mix_HaltChannel(i);
            c = {};
            c.reserved = true;
            return i;
        }
    }
    const int i = AddChannel();
    if (i < 0) {
        log_.Warning("audio: all mixer channels are in use; a player stays mute");
        return -1;
    }
    channels_[i].reserved = true;
    return i;
}

// Ignores -1, so a player that got no channel can call it too. Clearing the entry sets its ticket
// to 0, which no play receives, so old voices lose their hold.
void Device::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= channelCount()) return;
    if (mixerOpen()) mixer_->Mix_HaltChannel(channel);
    channels_[channel] = {};
}

// `active` stays true after a clip ends by itself, so the end has to be worked out here. By the
// clock, a 2-second clip started at 10 runs until just before 12.
bool Device::Runs(const Channel& c, int index) const {
    if (!c.active) return false;
    if (!clockDriven()) return mixer_->Mix_Playing(index) != 0;
    return c.loop || Now() < c.endTime;
}

Voice Device::Play(int channel, const Clip& clip, bool loop, float volume) {
    if (channel < 0 || channel >= channelCount()) return {};
    Channel& c = channels_[channel];
    c.active = true;
    c.loop = loop;
    // From here on, voices of earlier plays on this channel are stale, even if the mixer then
    // refuses the new sound.
    c.ticket = nextTicket_++;
    c.endTime = Now() + clip.length();
    if (mixerOpen() && clip.chunk()) {
        // A mixer channel keeps its last volume, so it is set before the sound starts.
        mixer_->Mix_Volume(channel, MixVolume(volume));
        if (mixer_->Mix_PlayChannel(channel, clip.chunk(), loop ? -1 : 0) < 0) {
            log_.Warning("audio: could not play \"" + clip.name() + "\": " + Mix_GetError());
            c.active = false;
            return {};
        }
    }
    return {channel, c.ticket};
}

// The channel is not marked reserved, so it becomes free again as soon as the sound ends.
Voice Device::PlayOnFreeChannel(const Clip& clip, float volume) {
    int free = -1;
    for (int i = 0; i < channelCount() && free < 0; ++i)
        if (!channels_[i].reserved && !Runs(channels_[i], i)) free = i;
    if (free < 0) free = AddChannel();
    if (free < 0) {
        log_.Debug("audio: no free channel for \"" + clip.name() + "\"; dropped");
        return {};
    }
    return Play(free, clip, false, volume);
}

bool Device::Owns(Voice voice) const {
    return voice.channel >= 0 && voice.channel < channelCount() &&
           channels_[voice.channel].ticket == voice.ticket;
}

bool Device::IsPlaying(Voice voice) const {
    return Owns(voice) && Runs(channels_[voice.channel], voice.channel);
}

void Device::Stop(Voice voice) {
    if (!Owns(voice)) return;
    channels_[voice.channel].active = false;
    if (mixerOpen()) mixer_->Mix_HaltChannel(voice.channel);
}

void Device::SetVolume(Voice voice, float volume) {
    if (Owns(voice) && mixerOpen()) mixer_->Mix_Volume(voice.channel, MixVolume(volume));
}

}  // namespace engine::audio
