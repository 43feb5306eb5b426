#pragma once
#include "game/audio/synth/buffer.h"
#include "game/audio/synth/instruments.h"
#include "game/audio/synth/reverb.h"

namespace recipes {

/// A one-off sound put together by hand: voices at given times, a reverb send, and a finish
/// that trims the tail, fades it to exact silence and sets the peak.
class Sketch {
public:
    /// `seconds`: room for the sound and its tail.
    explicit Sketch(float seconds) : dry_(synth::Frames(seconds)), send_(synth::Frames(seconds)) {}

    /// An instrument note at `at` seconds; `midi` is a midi number (60 = C4).
    void Note(synth::Instrument instrument, float midi, float at, float held, float velocity,
              float pan = 0, float reverb = 0.2f);
    /// A voice made by hand.
    void Voice(const synth::Mono& voice, float at, float gain, float pan = 0, float reverb = 0.2f);

    /// The finished sound, peaking at `peakDb` dBFS.
    synth::Stereo Finish(const synth::ReverbDef& room, float peakDb, float fadeOut = 0.04f);

private:
    synth::Stereo dry_, send_;
    uint32_t seed_ = 7;
};

}  // namespace recipes
