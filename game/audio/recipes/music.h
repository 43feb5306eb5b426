#pragma once
#include "game/audio/synth/buffer.h"
#include "game/audio/synth/sequencer.h"

/// The music tracks, each a seamless loop.
namespace recipes {

/// Relaxed marimba and pad in F major, 90 bpm, 12 bars (32 s).
synth::Stereo CalmLoopOne();
/// Relaxed plucks and bells in C major, 96 bpm, 12 bars (30 s).
synth::Stereo CalmLoopTwo();
/// Livelier groove in G major, 120 bpm, 16 bars (32 s).
synth::Stereo StarLoop();

/// The scores behind the loops above, before rendering and levelling.
synth::Song CalmSongOne();
synth::Song CalmSongTwo();
synth::Song StarSong();

}  // namespace recipes
