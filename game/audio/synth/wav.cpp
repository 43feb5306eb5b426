/*
 * Serialises a stereo buffer into a complete WAV file in memory: a 44-byte header, then
 * interleaved left and right samples. Numbers go through Put16 and Put32, which write the low byte
 * first, as RIFF requires, whatever the host's byte order.
 */
#include "game/audio/synth/wav.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

int16_t ToPcm(float x) {
    // Clamping first keeps the product within ±32767, so the cast can't overflow; 0.5 becomes
    // 16384.
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Stereo& s) {
    constexpr int kChannels = 2, kBits = 16;
    constexpr uint32_t kBlock = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(s.frames()) * kBlock;
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts what follows this field: 44 - 8 = 36 header bytes plus the data.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, kChannels);
    Put32(b, kSampleRate);
    Put32(b, kSampleRate * kBlock);
    Put16(b, kBlock);
    Put16(b, kBits);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (size_t i = 0; i < s.frames(); ++i) {
        Put16(b, static_cast<uint16_t>(ToPcm(s.left[i])));
        Put16(b, static_cast<uint16_t>(ToPcm(s.right[i])));
    }
    return b;
}

}  // namespace synth
