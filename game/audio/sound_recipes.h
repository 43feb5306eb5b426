#pragma once
#include <cstdint>
#include <vector>

#include "game/audio/sound_type.h"
#include "game/audio/synth/buffer.h"

/// The game's own recordings, synthesized from recipes (deterministic: same bytes every run).
/// Effects start and end at silence; `Roll` and the music are seamless loops.
synth::Stereo RenderSound(SoundType type);
synth::Stereo RenderMusic(MusicType type);

/// The same as 44.1 kHz 16-bit stereo WAV bytes.
std::vector<uint8_t> SoundWav(SoundType type);
std::vector<uint8_t> MusicWav(MusicType type);

/// Lengths of the recordings in seconds, known without rendering them.
float SoundSeconds(SoundType type);
float MusicSeconds(MusicType type);

/// Whether the recording is meant to repeat without a gap.
inline bool SoundLoops(SoundType type) {
    return type == SoundType::Roll || type == SoundType::Pour;
}
