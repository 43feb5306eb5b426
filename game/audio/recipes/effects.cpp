#include "game/audio/recipes/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "game/audio/recipes/sketch.h"
#include "game/audio/synth/envelope.h"
#include "game/audio/synth/filter.h"
#include "game/audio/synth/mix.h"
#include "game/audio/synth/noise.h"
#include "game/audio/synth/oscillator.h"
#include "game/audio/synth/sequencer.h"

namespace recipes {

using namespace synth;

namespace {

float TimeOf(size_t i) {
    return static_cast<float>(i) / kSampleRateF;
}

// A sine whose pitch glides from `from` to `to` hertz over `glide` seconds and dies away with
// time constant `tau`: the shape of bubbles and drops.
Mono GlidingSine(float from, float to, float glide, float tau, float length) {
    Mono out(Frames(length), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float f = Glide(from, to, t, glide);
        phase += f / kSampleRateF;
        out[i] =
            Ramp(t, 0.002f) * Decay(t, tau) * (SinCycles(phase) + 0.12f * SinCycles(2.0 * phase));
    }
    return out;
}

// Noise through a band-pass at `hertz`, gone within a few `tau` seconds: clicks and snaps.
Mono Snap(float hertz, float q, float tau, float length, uint32_t seed) {
    Mono out(Frames(length), 0.0f);
    Noise noise(seed);
    StateVariable bp;
    bp.Set(hertz, q);
    LowPass soft(std::min(hertz * 3.0f, 12000.0f));  // keep the hiss out of the top octave
    for (size_t i = 0; i < out.size(); ++i) {
        bp.Process(noise.White());
        out[i] = Decay(TimeOf(i), tau) * Ramp(TimeOf(i), 0.0004f) * soft.Process(bp.band());
    }
    return out;
}

// A damped sine knock: the body of a plastic or wooden part.
Mono Knock(float hertz, float tau, float length) {
    Mono out(Frames(length), 0.0f);
    const double step = hertz / kSampleRateF;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Ramp(TimeOf(i), 0.0008f) * Decay(TimeOf(i), tau) * SinCycles(step * i);
    return out;
}

// A soft ocarina-like voice (sine with a little triangle) gliding from `from` to `to` midi over
// the note, with a gentle vibrato.
Mono SoftVoice(float from, float to, float held, float release, float velocity) {
    const Adsr env{0.03f, 0.15f, 0.8f, release};
    Mono out(Frames(env.Length(held) + 0.02f), 0.0f);
    Oscillator sine(Wave::Sine), tri(Wave::Triangle);
    LowPass lp(1800);
    const float span = held + release;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float midi = from + (to - from) * std::min(t / span, 1.0f);
        const float vib = 1.0f + 0.006f * Ramp(t, 0.25f) * SinCycles(5.0 * t);
        const float f = MidiToHz(midi) * vib;
        out[i] = velocity * env.At(t, held) * lp.Process(0.8f * sine.Next(f) + 0.3f * tri.Next(f));
    }
    return out;
}

}  // namespace

Stereo Pop() {
    Sketch s(0.4f);
    s.Voice(GlidingSine(260.0f, 980.0f, 0.05f, 0.035f, 0.3f), 0.0f, 1.0f, 0.0f, 0.1f);
    // A breath of air as the bubble breaks.
    s.Voice(Snap(1800.0f, 0.8f, 0.008f, 0.05f, 11), 0.004f, 0.25f, 0.0f, 0.0f);
    return s.Finish({0.6f, 0.5f, 0.2f}, -3.0f, 0.03f);
}

Stereo LidClick() {
    Sketch s(0.45f);
    // The snap of the lid's rim, the plastic body, then the lid settling a moment later.
    s.Voice(Snap(3600.0f, 1.5f, 0.003f, 0.04f, 21), 0.0f, 0.9f, 0.0f, 0.1f);
    s.Voice(Knock(1250.0f, 0.018f, 0.15f), 0.0f, 0.6f, 0.0f, 0.1f);
    s.Voice(Knock(240.0f, 0.03f, 0.2f), 0.0f, 0.5f, 0.0f, 0.0f);
    s.Voice(Snap(2800.0f, 1.5f, 0.002f, 0.03f, 23), 0.065f, 0.45f, 0.0f, 0.1f);
    s.Voice(Knock(1600.0f, 0.012f, 0.1f), 0.065f, 0.3f, 0.0f, 0.1f);
    return s.Finish({0.55f, 0.5f, 0.18f}, -3.0f, 0.03f);
}

Stereo RisingChime() {
    Sketch s(2.6f);
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        s.Note(Instrument::Bell, notes[i], 0.085f * i, 0.1f, 0.7f + 0.1f * i, -0.3f + 0.2f * i,
               0.35f);
    // A soft octave sparkle on top of the last note.
    s.Note(Instrument::Bell, 88, 0.34f, 0.1f, 0.25f, 0.4f, 0.5f);
    s.Note(Instrument::Bell, 91, 0.38f, 0.1f, 0.2f, -0.4f, 0.5f);
    return s.Finish({0.8f, 0.45f, 0.3f}, -3.0f, 0.08f);
}

Stereo FallingTone() {
    Sketch s(2.0f);
    // G4, E4, then C4 sinking a touch further, like a gentle "aww".
    s.Voice(SoftVoice(67, 67, 0.16f, 0.1f, 0.8f), 0.0f, 1.0f, -0.1f, 0.25f);
    s.Voice(SoftVoice(64, 64, 0.16f, 0.1f, 0.75f), 0.2f, 1.0f, 0.0f, 0.25f);
    s.Voice(SoftVoice(60, 58.8f, 0.45f, 0.45f, 0.7f), 0.4f, 1.0f, 0.1f, 0.3f);
    return s.Finish({0.75f, 0.5f, 0.25f}, -7.0f,
                    0.08f);  // held tones carry more energy: lower peak
}

Stereo ChestOpening(int step) {
    const int rise = std::clamp(step, 0, 2);
    const float base = 60.0f + std::array<float, 3>{0, 4, 7}[rise];  // C, E, G
    Sketch s(2.4f);
    // The lid: a round wooden thump and a short creak of noise.
    s.Voice(Knock(150.0f + 20.0f * rise, 0.05f, 0.3f), 0.0f, 0.8f, 0.0f, 0.1f);
    s.Voice(Snap(900.0f, 1.2f, 0.02f, 0.12f, 31 + rise), 0.0f, 0.35f, 0.0f, 0.1f);
    // The treasure: a quick climbing major arpeggio that ends higher for each chest.
    const float arp[] = {0, 4, 7, 12, 16};
    const int count = 4 + (rise > 0 ? 1 : 0);
    for (int i = 0; i < count; ++i)
        s.Note(Instrument::Bell, base + 12 + arp[i], 0.08f + 0.055f * i, 0.1f, 0.55f + 0.08f * i,
               -0.5f + 0.25f * i, 0.4f);
    s.Note(Instrument::Marimba, base, 0.08f, 0.2f, 0.5f, 0.0f, 0.2f);
    if (rise == 2) s.Note(Instrument::Bell, base + 36, 0.42f, 0.1f, 0.35f, 0.3f, 0.6f);
    return s.Finish({0.82f, 0.45f, 0.3f}, -3.0f, 0.1f);
}

Stereo Sparkle() {
    Sketch s(1.6f);
    const float run[] = {88, 91, 95, 98, 100, 103};  // E6 G6 B6 D7 E7 G7
    for (int i = 0; i < 6; ++i)
        s.Note(Instrument::Bell, run[i], 0.032f * i, 0.05f, 0.75f - 0.08f * i,
               (i % 2 ? 0.5f : -0.5f), 0.5f);
    s.Note(Instrument::Marimba, 83, 0.0f, 0.1f, 0.5f, 0.0f, 0.2f);  // B5 underneath
    return s.Finish({0.8f, 0.35f, 0.35f}, -4.0f, 0.08f);
}

Stereo Whoosh() {
    const float length = 1.1f;
    Mono air(Frames(length), 0.0f), shimmer(Frames(length), 0.0f);
    Noise noise(41);
    StateVariable bp;
    LowPass soft1(6000), soft2(6000);  // air, not hiss
    double phase = 0;
    for (size_t i = 0; i < air.size(); ++i) {
        const float t = TimeOf(i);
        const float x = t / length;
        // Sweep up through the first two thirds, then ease back down as it passes.
        const float cutoff = x < 0.6f ? Glide(300.0f, 3800.0f, t, 0.6f * length)
                                      : Glide(3800.0f, 1500.0f, t - 0.6f * length, 0.4f * length);
        bp.Set(cutoff, 1.6f);
        bp.Process(noise.White());
        const float swell = std::sin(static_cast<float>(M_PI) * std::pow(x, 0.8f));
        air[i] = swell * swell * soft2.Process(soft1.Process(bp.band()));
        phase += Glide(500.0f, 1600.0f, t, 0.7f * length) / kSampleRateF;
        shimmer[i] = swell * swell * swell * SinCycles(phase);
    }
    // Pan the air from left to right in slices, so it travels across.
    Sketch s(length + 1.0f);
    const int slices = 22;
    const size_t slice = air.size() / slices;
    for (int k = 0; k < slices; ++k) {
        const size_t end = std::min(air.size(), (k + 1) * slice + slice / 2);
        Mono part(air.begin() + k * slice, air.begin() + end);
        // Overlapping slices with raised-cosine edges add back up to the original level.
        for (size_t i = 0; i < part.size(); ++i) {
            const float edge = std::min(Ramp(TimeOf(i), TimeOf(slice / 2)),
                                        Ramp(TimeOf(part.size() - i), TimeOf(slice / 2)));
            part[i] *= edge;
        }
        s.Voice(part, TimeOf(k * slice), 0.9f, -0.8f + 1.6f * k / (slices - 1), 0.3f);
    }
    s.Voice(shimmer, 0.0f, 0.12f, 0.0f, 0.4f);
    return s.Finish({0.78f, 0.5f, 0.3f}, -4.0f, 0.1f);
}

Stereo Fanfare() {
    Sketch s(3.4f);
    // Ta-ta-ta taaa: a triplet pick-up into a held chord.
    const float lead[] = {67, 72, 76};  // G4 C5 E5
    const float beat = 0.13f;
    for (int i = 0; i < 3; ++i) {
        s.Note(Instrument::Brass, lead[i], beat * i, beat * 0.8f, 0.65f, 0.0f, 0.25f);
        s.Note(Instrument::Marimba, lead[i] + 12, beat * i, 0.1f, 0.35f, 0.3f, 0.2f);
    }
    const float at = beat * 3;
    const float chord[] = {60, 64, 67, 72, 79};  // C major, open voiced
    for (int i = 0; i < 5; ++i)
        s.Note(Instrument::Brass, chord[i], at, 0.9f, 0.5f, -0.4f + 0.2f * i, 0.3f);
    s.Note(Instrument::Bass, 48, at, 0.9f, 0.6f, 0.0f, 0.1f);
    const float bells[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        s.Note(Instrument::Bell, bells[i], at + 0.05f * i, 0.1f, 0.35f, (i % 2 ? 0.4f : -0.4f),
               0.5f);
    s.Note(Instrument::Kick, 36, at, 0.1f, 0.5f, 0.0f, 0.1f);
    return s.Finish({0.82f, 0.45f, 0.28f}, -3.0f, 0.12f);
}

Stereo RollTicks() {
    // Twelve ticks a second, alternating two woods like a spinning ratchet; half a second loops.
    Song song;
    song.bpm = 360;
    song.beatsPerBar = 3;
    song.stepsPerBeat = 2;
    song.bars = 1;
    song.reverb = {0.5f, 0.5f, 0.15f};
    song.echo.wet = 0;
    song.peakDb = -4;
    song.tracks.push_back({Instrument::Tick, "A6 E6, A6 E6, A6 E6,", 1.0f, 0.0f, 0.2f, 0.0f, 0.0f});
    return RenderLoop(song);
}

Stereo StarJingle() {
    Song song;
    song.bpm = 150;
    song.beatsPerBar = 4;
    song.stepsPerBeat = 4;
    song.bars = 1;
    song.reverb = {0.8f, 0.45f, 0.28f};
    song.echo = {0.2f, 0.25f, 0.2f, 3000, true};
    song.peakDb = -3;
    // G5 B5 D6 G6, a skip back, and home on a held G with the chord underneath.
    song.tracks.push_back({Instrument::Marimba, "G5 B5 D6 G6 . E6 F#6 . G6 . . . - - - -", 0.9f,
                           0.1f, 0.25f, 0.2f, 0.0f});
    song.tracks.push_back(
        {Instrument::Bell, "- - - G6, - - - - G6 . . . - - - -", 0.6f, -0.3f, 0.45f, 0.3f, 0.0f});
    song.tracks.push_back(
        {Instrument::Pad, "- - - - - - - - G4+B4+D5 . . . . . . .", 0.5f, 0.0f, 0.3f, 0.0f, 0.0f});
    song.tracks.push_back(
        {Instrument::Bass, "G3 . . . - - - - G2 . . . . . - -", 0.6f, 0.0f, 0.1f, 0.0f, 0.0f});
    Stereo out = RenderOnce(song, 2.2f);
    TrimTail(out, -64.0f, 0.1f);
    FadeOut(out, 0.1f);
    NormalizePeak(out, -3.0f);
    return out;
}

Stereo SoftClick() {
    Sketch s(0.3f);
    // A light tap of a fingertip on plastic: a muted knock with a breath of high snap.
    s.Voice(Knock(900.0f, 0.01f, 0.06f), 0.0f, 0.8f, 0.0f, 0.05f);
    s.Voice(Snap(4200.0f, 1.2f, 0.002f, 0.02f, 31), 0.0f, 0.35f, 0.0f, 0.05f);
    Stereo out = s.Finish({0.3f, 0.5f, 0.1f}, -9.0f, 0.02f);
    out.Resize(Frames(0.25));  // silence after it, so every effect is at least a beat long
    return out;
}

Stereo StreamLoop() {
    // Low, slowly swaying rushing noise under a few bubbles; the seconds past the loop wrap
    // back over its start, so it runs without a seam.
    constexpr float kLoop = 1.6f;
    const size_t frames = Frames(kLoop), blend = Frames(0.1);
    Stereo out(frames);
    Noise noise(41);
    StateVariable body;
    LowPass soft(2600);
    // One blend longer than the loop: that overhang is faded in over the start, so the end
    // runs on into the beginning without a seam.
    Mono long_(frames + blend, 0.0f);
    for (size_t i = 0; i < long_.size(); ++i) {
        const float t = TimeOf(i);
        // Whole cycles per loop, so the sway meets itself at the seam.
        body.Set(700.0f + 250.0f * SinCycles(t / kLoop * 2.0), 0.9f);
        body.Process(noise.White());
        long_[i] = soft.Process(body.band());
    }
    Mono rush(long_.begin(), long_.begin() + static_cast<std::ptrdiff_t>(frames));
    for (size_t i = 0; i < blend; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(blend);
        rush[i] = long_[i] * k + long_[frames + i] * (1 - k);
    }
    AddPanned(out, rush, 1.0f, 0.0f);
    const float bubbles[][3] = {{0.1f, 520, 1200},
                                {0.45f, 680, 1500},
                                {0.8f, 450, 1000},
                                {1.05f, 760, 1700},
                                {1.35f, 600, 1300}};
    for (const auto& b : bubbles)
        AddVoice(out, GlidingSine(b[1], b[2], 0.04f, 0.025f, 0.15f), Frames(b[0]), 0.25f,
                 b[1] > 600 ? 0.3f : -0.3f, true);
    NormalizePeak(out, -8.0f);
    return out;
}

}  // namespace recipes
