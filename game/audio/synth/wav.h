#pragma once
#include <cstdint>
#include <vector>

#include "game/audio/synth/buffer.h"

namespace synth {

/// A 44.1 kHz 16-bit stereo PCM WAV file of `s`, header and all. Samples beyond ±1 are clamped.
std::vector<uint8_t> EncodeWav(const Stereo& s);

}  // namespace synth
