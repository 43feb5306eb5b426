/*
 * Turns WAV bytes into shareable clips. The header is parsed first, without the mixer, which gives
 * the length and rejects unusable data even in a silent run. Only when the device has the mixer
 * open are the samples decoded as well, into a chunk the clip owns and frees through the mixer
 * library. A clip without a chunk still has a length, which is enough for playback timed by the
 * game clock.
 */
#include "engine/audio/clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/device.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

// Assembles the value by shifts, so neither host byte order nor alignment matters: 44 AC 00 00
// gives 44100. The top byte is widened first because shifting it as a signed int could overflow.
// The caller ensures that four bytes are readable.
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Whole frames divided by the rate: 16-bit stereo has 4 bytes a frame, so 176400 bytes at 44100 Hz
// last 1 second. A trailing partial frame is dropped, and an empty format gives 0 instead of a
// division by zero.
float WavFormat::length() const {
    const int frameBytes = channels * bitsPerSample / 8;
    if (frameBytes <= 0 || sampleRate <= 0) return 0;
    return static_cast<float>(dataBytes / frameBytes) / static_cast<float>(sampleRate);
}

// Walks the chunks until it meets the sample data, skipping unknown ones. The format chunk must
// come before the data. On failure `out` may already be partly filled.
bool ReadWavFormat(std::span<const uint8_t> wav, WavFormat& out, std::string& error) {
    if (wav.size() < 12 || std::string(wav.begin(), wav.begin() + 4) != "RIFF" ||
        std::string(wav.begin() + 8, wav.begin() + 12) != "WAVE") {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        const std::string id(wav.begin() + at, wav.begin() + at + 4);
        const uint32_t size = Le32(&wav[at + 4]);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // Leaving the loop here ends in the "no format chunk" error below.
            if (size < 16 || body + 16 > wav.size()) break;
            if (Le16(&wav[body]) != 1) {
                error = "the WAV is not plain PCM";
                return false;
            }
            out.channels = Le16(&wav[body + 2]);
            out.sampleRate = static_cast<int>(Le32(&wav[body + 4]));
            out.bitsPerSample = Le16(&wav[body + 14]);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) break;
            // A declared size beyond the end of the bytes is cut to what is there: 1000 declared
            // with 600 left counts as 600. The loop condition keeps `body` within the span, so the
            // subtraction cannot wrap.
            out.dataBytes = static_cast<uint32_t>(std::min<size_t>(size, wav.size() - body));
            if (out.channels <= 0 || out.sampleRate <= 0 || out.bitsPerSample <= 0) {
                error = "the WAV header has an empty format";
                return false;
            }
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "the WAV has no sample data" : "the WAV has no format chunk";
    return false;
}

void Clip::ChunkFree::operator()(Mix_Chunk* c) const {
    MixerLibrary::Get(nullptr)->Mix_FreeChunk(c);  // a chunk exists, so the library is open
}

Clip::~Clip() = default;

std::shared_ptr<Clip> Clip::FromWav(Device& device, std::string name, std::span<const uint8_t> wav,
                                    std::string* error) {
    std::string reason;
    WavFormat format;
    if (!ReadWavFormat(wav, format, reason)) {
        device.log().Warning("audio: clip \"" + name + "\" unreadable: " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    // make_shared needs a public constructor; the private Key type keeps outside code from calling
    // it.
    auto clip = std::make_shared<Clip>(Key{});
    clip->name_ = std::move(name);
    clip->length_ = format.length();
    if (device.mixerOpen()) {
        // SDL reads straight from the caller's bytes without copying them, which suffices because
        // decoding finishes in the next call. The 1 passed there makes the mixer close `rw`, on
        // failure too.
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = rw ? MixerLibrary::Get(nullptr)->Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            reason = std::string("the mixer could not decode it (") + Mix_GetError() + ")";
            device.log().Warning("audio: clip \"" + clip->name_ + "\" unreadable: " + reason);
            if (error) *error = reason;
            return nullptr;
        }
        clip->chunk_.reset(chunk);
    }
    return clip;
}

std::shared_ptr<Clip> Clip::Silent(std::string name, float seconds) {
    auto clip = std::make_shared<Clip>(Key{});
    clip->name_ = std::move(name);
    clip->length_ = seconds;
    return clip;
}

}  // namespace engine::audio
