#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine::audio {

class Device;

/// A recording ready to play: a name, its length and, while the mixer is open, the decoded
/// samples in the mixer's format. Clips are shared by the players that use them.
class Clip {
    struct Key {};  // only FromWav makes clips

public:
    explicit Clip(Key) {}
    /// Decodes PCM WAV bytes; the bytes may be dropped afterwards. Null, with a readable reason in
    /// `error` and the log, when the data is not a WAV the mixer can read.
    static std::shared_ptr<Clip> FromWav(Device& device, std::string name,
                                         std::span<const uint8_t> wav,
                                         std::string* error = nullptr);
    /// A clip that only knows its name and length, for runs where nothing is heard: players
    /// keep time by it and the mixer plays nothing.
    static std::shared_ptr<Clip> Silent(std::string name, float seconds);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return length_; }
    /// Null when the device is silent.
    Mix_Chunk* chunk() const { return chunk_.get(); }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    std::string name_;
    float length_ = 0;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk_;
};

/// The format fields of a PCM WAV header.
struct WavFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    /// Bytes of sample data.
    uint32_t dataBytes = 0;
    /// Seconds.
    float length() const;
};

/// Reads the RIFF header of PCM WAV bytes; false with a reason when they are not one.
bool ReadWavFormat(std::span<const uint8_t> wav, WavFormat& out, std::string& error);

}  // namespace engine::audio
