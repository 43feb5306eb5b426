#pragma once
#include <cstdint>

#include "game/audio/synth/buffer.h"

namespace synth {

/// One note for an instrument.
struct Note {
    /// Hertz (ignored by the drums).
    float frequency = 440;
    /// Seconds the key is held; struck instruments ring on past it.
    float held = 0.25f;
    /// Loudness 0..1.
    float velocity = 1;
    /// Varies the noise of breathy and struck sounds between hits.
    uint32_t seed = 1;
};

/// The instruments of the game's music and effects. Each renders one note into a mono buffer
/// long enough for its whole tail, starting and ending at zero.
enum class Instrument {
    Marimba,  // warm wooden bar, quick decay
    Pluck,    // soft plucked string
    Bell,     // glassy chime with a long ring
    Pad,      // slow, soft chord bed
    Bass,     // round low notes
    Brass,    // gentle horn for fanfares
    Kick,     // soft thump
    HiHat,    // short tick of air
    Shaker,   // brushed noise
    Clap,     // light handclap
    Tick,     // small wooden click
};

/// A midi note number to hertz (69 = A4 = 440 Hz).
float MidiToHz(float midi);

Mono Render(Instrument instrument, const Note& note);

}  // namespace synth
