/*
 * Gathers voices on two buses, a dry mix and a reverb send, as the calls place them in time.
 * Finish then runs the send through the reverb into a copy of the dry mix and shapes the ending.
 */
#include "game/audio/recipes/sketch.h"

#include "game/audio/synth/mix.h"

namespace recipes {

using namespace synth;

void Sketch::Note(Instrument instrument, float midi, float at, float held, float velocity,
                  float pan, float reverb) {
    synth::Note n;
    n.frequency = MidiToHz(midi);
    n.held = held;
    n.velocity = velocity;
    // The odd step and odd multiplier keep the wrapped 32-bit products distinct. Inserting a note
    // shifts the seeds of those after it.
    n.seed = (seed_ += 0x9e37) * 2654435761u;
    Voice(Render(instrument, n), at, 1.0f, pan, reverb);
}

void Sketch::Voice(const Mono& raw, float at, float gain, float pan, float reverb) {
    // Hand-made voices may stop mid-decay; never let one end on a step.
    Mono voice = raw;
    FadeTail(voice, 0.01f);
    const size_t start = Frames(at);
    AddVoice(dry_, voice, start, gain, pan);
    if (reverb > 0) AddVoice(send_, voice, start, gain * reverb, pan);
}

Stereo Sketch::Finish(const ReverbDef& room, float peakDb, float fadeOut) {
    Stereo out = dry_;
    Reverb reverb(room);
    reverb.Process(send_, out);
    // Trimming comes first so the fade lands on the new end, and levelling last because the fades
    // can lower the peak.
    TrimTail(out, -64.0f, fadeOut);
    FadeIn(out, 0.001f);
    FadeOut(out, fadeOut);
    NormalizePeak(out, peakDb);
    return out;
}

}  // namespace recipes
