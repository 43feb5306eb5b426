#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct EngineConfig;
class Log;
struct Time;
}  // namespace engine

namespace engine::audio {

class Clip;
struct MixerLibrary;

/// How sound leaves the program.
enum class DeviceMode {
    /// No mixer: nothing is heard, playing state follows the game clock.
    Silent,
    /// The mixer runs on SDL's dummy driver (headless). The dummy driver consumes sound in wall
    /// time, not game time, so playing state follows the game clock here too.
    Dummy,
    /// A real output device; playing state is what the mixer reports.
    Real,
};

/// One play started on a mixer channel. It stays valid only while that channel still runs this
/// same play: a later play on the channel gets a new ticket.
struct Voice {
    int channel = -1;
    uint64_t ticket = 0;
    bool valid() const { return channel >= 0; }
};

/// The audio output, owned by the engine. Opens SDL_mixer at 44.1 kHz, 16-bit stereo; when no
/// device can be opened it says why in the log and the run goes on silently. Channels are handed
/// out as players need them and the mixer's channel count grows to match.
class Device {
public:
    /// Output format of the mixer and of the game's own recordings.
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    /// The most mixer channels ever allocated; a play beyond that is dropped.
    static constexpr int kMaxMixChannels = 64;

    Device(const EngineConfig& config, Log& log, const Time& time);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    DeviceMode mode() const { return mode_; }
    /// The mixer is open (real or dummy driver), so clips carry decoded chunks.
    bool mixerOpen() const { return mode_ != DeviceMode::Silent; }
    /// Playing state comes from clip lengths and the game clock, not from the mixer.
    bool clockDriven() const { return mode_ != DeviceMode::Real; }
    /// SDL's driver name ("pulseaudio", "dummy", ...), empty when silent.
    const std::string& driverName() const { return driver_; }
    Log& log() const { return log_; }
    /// The game clock, seconds.
    double now() const { return Now(); }

    /// A channel for the sole use of one player, until released.
    int ReserveChannel();
    void ReleaseChannel(int channel);
    /// Mixer channels in use by the device's bookkeeping (reserved or lent for one-shots).
    int channelCount() const { return static_cast<int>(channels_.size()); }

    /// Starts `clip` on `channel` from its beginning, replacing whatever ran there. `volume` 0..1.
    Voice Play(int channel, const Clip& clip, bool loop, float volume);
    /// Starts `clip` once on a channel nobody reserved and nothing plays on; an invalid voice
    /// when every channel is busy and no more may be made.
    Voice PlayOnFreeChannel(const Clip& clip, float volume);
    bool IsPlaying(Voice voice) const;
    void Stop(Voice voice);
    void SetVolume(Voice voice, float volume);

private:
    struct Channel {
        bool reserved = false;
        bool active = false;  // started and not stopped (may have ended by itself)
        bool loop = false;
        uint64_t ticket = 0;
        double endTime = 0;  // game seconds; meaningful for clock-driven non-loops
    };
    void Open(const EngineConfig& config);
    bool Runs(const Channel& c, int index) const;
    int AddChannel();
    bool Owns(Voice voice) const;
    double Now() const;

    Log& log_;
    const Time& time_;
    DeviceMode mode_ = DeviceMode::Silent;
    bool sdlAudioInit_ = false;
    const MixerLibrary* mixer_ = nullptr;  // set while the mixer may be used
    std::string driver_;
    std::vector<Channel> channels_;
    int mixChannels_ = 0;
    uint64_t nextTicket_ = 1;
};

}  // namespace engine::audio
