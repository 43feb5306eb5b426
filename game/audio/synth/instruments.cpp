/*
 * Synthesizes single notes: Render picks a function by instrument, and that function returns a
 * whole mono voice with the velocity already applied. Struck bodies are sums of decaying partials,
 * the string is a delay line, sustained voices are filtered oscillators, and the drums are a
 * gliding sine or filtered noise. Each voice passes through EndAtZero last, after everything has
 * been mixed in, so a buffer that ends before the sound has died away still stops at zero.
 */
#include "game/audio/synth/instruments.h"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/envelope.h"
#include "game/audio/synth/filter.h"
#include "game/audio/synth/noise.h"
#include "game/audio/synth/oscillator.h"

namespace synth {

namespace {

constexpr float kTwoPi = 2.0f * static_cast<float>(M_PI);

float TimeOf(size_t i) {
    return static_cast<float>(i) / kSampleRateF;
}

// Sum of decaying sine partials: the body of every struck bar and bell.
struct Partial {
    float ratio;  // of the fundamental
    float level;
    float tau;  // seconds
};

// Adds the partials one at a time into a shared buffer, then applies velocity and the attack ramp
// once to the sum. Anything a caller adds afterwards must be scaled by velocity on its own.
Mono Struck(const Note& n, const Partial* partials, int count, float length, float attack) {
    Mono out(Frames(length), 0.0f);
    for (int k = 0; k < count; ++k) {
        const Partial& p = partials[k];
        const float f = n.frequency * p.ratio;
        if (f > kSampleRateF * 0.45f) continue;  // would alias
        // A decaying sine by recurrence: y[i] = 2·r·cos(w)·y[i-1] - r²·y[i-2] rings at w and
        // shrinks by r per frame, which is exp(-t/tau) for r = exp(-1/(tau·rate)).
        const double w = 2.0 * M_PI * f / kSampleRate;
        const double r = std::exp(-1.0 / (p.tau * kSampleRate));
        const double c1 = 2.0 * r * std::cos(w), c2 = r * r;
        // y[0] is sin(0) = 0, so out[0] gets nothing and the loop can start at 2. The state is
        // double because rounding errors feed back into the later samples.
        double y2 = 0, y1 = p.level * r * std::sin(w);               // y[0] and y[1]
        const size_t n = std::min(out.size(), Frames(p.tau * 9.2));  // down to 1e-4
        if (n > 1) out[1] += static_cast<float>(y1);
        for (size_t i = 2; i < n; ++i) {
            const double y = c1 * y1 - c2 * y2;
            y2 = y1;
            y1 = y;
            out[i] += static_cast<float>(y);
        }
    }
    const size_t a = Frames(attack);
    for (size_t i = 0; i < out.size(); ++i) {
        float g = n.velocity;
        if (i < a) g *= Ramp(TimeOf(i), attack);
        out[i] *= g;
    }
    return out;
}

void EndAtZero(Mono& m, float fade) {
    const size_t n = std::min(Frames(fade), m.size());
    // Counts back from the end: i = 0 is the last sample and gets Ramp(0) = 0 exactly. The min
    // above keeps the index in range when the voice is empty or shorter than the fade.
    for (size_t i = 0; i < n; ++i) m[m.size() - 1 - i] *= Ramp(TimeOf(i), fade);
}

Mono Marimba(const Note& n) {
    // A tuned bar: strong fundamental, its fourth-harmonic overtone and a faint tenth.
    static const Partial p[] = {
        {1.0f, 1.0f, 0.42f}, {3.98f, 0.32f, 0.09f}, {9.9f, 0.08f, 0.03f}, {2.0f, 0.06f, 0.2f}};
    const float length = 1.6f;
    Mono out = Struck(n, p, 4, length, 0.002f);
    // Mallet: a few milliseconds of soft noise.
    Noise noise(n.seed);
    LowPass lp(2500);
    // Struck has already applied velocity, so the noise brings its own. It falls linearly over 265
    // frames, almost to nothing at the last.
    for (size_t i = 0; i < Frames(0.006f) && i < out.size(); ++i)
        out[i] += 0.15f * n.velocity * lp.Process(noise.White()) * (1.0f - TimeOf(i) / 0.006f);
    EndAtZero(out, 0.05f);
    return out;
}

Mono Bell(const Note& n) {
    static const Partial p[] = {{1.0f, 1.0f, 0.9f},
                                {2.0f, 0.35f, 0.5f},
                                {3.0f, 0.12f, 0.25f},
                                {4.16f, 0.1f, 0.14f},
                                {5.43f, 0.05f, 0.08f}};
    Mono out = Struck(n, p, 5, 3.2f, 0.001f);
    EndAtZero(out, 0.1f);
    return out;
}

Mono Pluck(const Note& n) {
    // A plucked string: a short filtered noise burst circulating in a damped delay line.
    const float length = std::max(1.2f, n.held + 0.6f);
    Mono out(Frames(length), 0.0f);
    // The averaging filter in the loop adds half a frame of delay.
    const double period = kSampleRateF / std::max(n.frequency, 30.0f) - 0.5;
    const size_t size = static_cast<size_t>(period) + 2;
    std::vector<float> line(size, 0.0f);
    Noise noise(n.seed);
    LowPass soft(n.frequency * 6);
    for (size_t i = 0; i < size; ++i) line[i] = soft.Process(noise.White());
    // Remove the burst's offset so the string settles around zero.
    float mean = 0;
    // The averaging in the loop passes a constant unchanged, so an offset would shrink only by
    // 0.996 per round trip and linger.
    for (float v : line) mean += v;
    mean /= static_cast<float>(size);
    for (float& v : line) v -= mean;
    const float decay = 0.996f;
    const size_t delay = static_cast<size_t>(period);
    const float frac = static_cast<float>(period - delay);
    // r0 trails the write slot by delay frames and r1 by one more, so blending them by frac gives
    // the fractional delay; whole frames alone would put high notes out of tune. As size is delay
    // + 2, r0 starts at 2 and r1 at 1, and each index wraps separately.
    size_t w = 0, r0 = size - delay, r1 = r0 - 1;
    float prev = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float y = line[r0] * (1.0f - frac) + line[r1] * frac;
        // Averaging with the previous sample damps high frequencies faster than low ones, and
        // decay below 1 makes the whole string die away.
        line[w] = decay * 0.5f * (y + prev);
        prev = y;
        if (++w == size) w = 0;
        if (++r0 == size) r0 = 0;
        if (++r1 == size) r1 = 0;
        out[i] = y;
    }
    // Damp after the key lets go.
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        float g = 0.6f * n.velocity * Ramp(t, 0.003f);
        if (t > n.held) g *= Decay(t - n.held, 0.15f);
        out[i] *= g;
    }
    EndAtZero(out, 0.05f);
    return out;
}

Mono Pad(const Note& n) {
    const Adsr env{0.35f, 0.6f, 0.75f, 0.9f};
    // The 0.05 s beyond the release is already silent, so the 0.02 s fade at the end leaves the
    // release untouched.
    Mono out(Frames(env.Length(n.held) + 0.05f), 0.0f);
    Oscillator a(Wave::Saw, 0.0), b(Wave::Saw, 0.31), c(Wave::Triangle, 0.57);
    LowPass lp1(1400), lp2(1400);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float wob = 1.0f + 0.002f * SinCycles(0.23 * t);
        // The saws sit 0.4 % above and below the note, so they beat slowly: at 440 Hz, 441.76 -
        // 438.24 = 3.52 Hz before the wobble.
        const float x = 0.35f * a.Next(n.frequency * 1.004f * wob) +
                        0.35f * b.Next(n.frequency * 0.996f) + 0.5f * c.Next(n.frequency * 2.0f);
        out[i] = 0.4f * n.velocity * env.At(t, n.held) * lp2.Process(lp1.Process(x));
    }
    EndAtZero(out, 0.02f);
    return out;
}

Mono Bass(const Note& n) {
    const Adsr env{0.006f, 0.25f, 0.55f, 0.09f};
    Mono out(Frames(env.Length(n.held) + 0.02f), 0.0f);
    Oscillator s(Wave::Sine), t(Wave::Triangle);
    LowPass lp(900);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = 0.8f * s.Next(n.frequency) + 0.35f * t.Next(n.frequency);
        out[i] = 0.8f * n.velocity * env.At(TimeOf(i), n.held) * lp.Process(x);
    }
    EndAtZero(out, 0.01f);
    return out;
}

Mono Brass(const Note& n) {
    const Adsr env{0.04f, 0.2f, 0.7f, 0.25f};
    Mono out(Frames(env.Length(n.held) + 0.02f), 0.0f);
    Oscillator a(Wave::Saw, 0.0), b(Wave::Saw, 0.4);
    LowPass lp1(800), lp2(800);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // The tone opens as the player blows, then settles; a slow vibrato joins late.
        const float open =
            700.0f + 2200.0f * Decay(t, 0.12f) * Ramp(t, 0.03f) + 900.0f * env.At(t, n.held);
        // The cutoff moves every frame while the filters keep their state, so the sweep adds no
        // step. It starts at 700 Hz and, once the opening burst has decayed, holds near 700 + 900
        // · 0.7 = 1330 Hz.
        lp1.SetCutoff(open);
        lp2.SetCutoff(open * 1.3f);
        const float vib = 1.0f + 0.004f * Ramp(t, 0.3f) * SinCycles(5.2 * t);
        const float x =
            0.5f * a.Next(n.frequency * vib) + 0.5f * b.Next(n.frequency * 1.003f * vib);
        out[i] = 0.7f * n.velocity * env.At(t, n.held) * lp2.Process(lp1.Process(x));
    }
    EndAtZero(out, 0.02f);
    return out;
}

Mono Kick(const Note& n) {
    Mono out(Frames(0.35f), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        const float f = Glide(140.0f, 48.0f, t, 0.09f);
        // Summing f / rate keeps the phase continuous while the pitch falls; multiplying the
        // current f by t would give a different pitch curve.
        phase += f / kSampleRateF;
        out[i] = 0.9f * n.velocity * Decay(t, 0.11f) * Ramp(t, 0.002f) * SinCycles(phase);
    }
    EndAtZero(out, 0.03f);
    return out;
}

Mono HiHat(const Note& n) {
    Mono out(Frames(0.09f), 0.0f);
    Noise noise(n.seed);
    HighPass hp1(6500), hp2(6500);
    LowPass tame(12000);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        out[i] = 0.35f * n.velocity * Decay(t, 0.018f) * Ramp(t, 0.001f) *
                 tame.Process(hp2.Process(hp1.Process(noise.White())));
    }
    EndAtZero(out, 0.02f);
    return out;
}

Mono Shaker(const Note& n) {
    Mono out(Frames(0.12f), 0.0f);
    Noise noise(n.seed);
    StateVariable bp;
    bp.Set(6000, 1.2f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Decay returns 0 for negative times, so the clamp to 0 holds it at 1 during the 18 ms
        // rise; without it the rise would be silent.
        const float env = Ramp(t, 0.018f) * Decay(t - 0.018f > 0 ? t - 0.018f : 0, 0.025f);
        bp.Process(noise.White());
        out[i] = 0.3f * n.velocity * env * bp.band();
    }
    EndAtZero(out, 0.03f);
    return out;
}

Mono Clap(const Note& n) {
    Mono out(Frames(0.3f), 0.0f);
    Noise noise(n.seed);
    StateVariable bp;
    bp.Set(1400, 1.4f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = TimeOf(i);
        // Three quick slaps, then the room.
        float env = 0;
        // The slaps start at 0, 9 and 18 ms, and each falls to exp(-9 / 4) = 0.11 before the next.
        // Taking the maximum instead of the sum keeps the envelope from exceeding 1.
        for (int k = 0; k < 3; ++k) {
            const float s = t - 0.009f * k;
            if (s >= 0) env = std::max(env, Decay(s, 0.004f));
        }
        env = std::max(env, 0.5f * Decay(t - 0.02f > 0 ? t - 0.02f : 0, 0.06f) * Ramp(t, 0.02f));
        bp.Process(noise.White());
        out[i] = 0.7f * n.velocity * env * Ramp(t, 0.0005f) * bp.band();
    }
    EndAtZero(out, 0.05f);
    return out;
}

Mono Tick(const Note& n) {
    static const Partial p[] = {{1.0f, 1.0f, 0.012f}, {2.71f, 0.4f, 0.006f}};
    Mono out = Struck(n, p, 2, 0.06f, 0.0005f);
    Noise noise(n.seed);
    StateVariable bp;
    bp.Set(n.frequency * 1.5f, 1.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        bp.Process(noise.White());
        out[i] +=
            0.25f * n.velocity * Decay(TimeOf(i), 0.003f) * Ramp(TimeOf(i), 0.0005f) * bp.band();
    }
    EndAtZero(out, 0.01f);
    return out;
}

}  // namespace

float MidiToHz(float midi) {
    // Twelve steps double the frequency, counted from 440 Hz at 69: 60 gives 440 · 2^(-9 / 12) =
    // 261.6 Hz. Fractions of a step work too.
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

Mono Render(Instrument instrument, const Note& note) {
    switch (instrument) {
        case Instrument::Marimba:
            return Marimba(note);
        case Instrument::Pluck:
            return Pluck(note);
        case Instrument::Bell:
            return Bell(note);
        case Instrument::Pad:
            return Pad(note);
        case Instrument::Bass:
            return Bass(note);
        case Instrument::Brass:
            return Brass(note);
        case Instrument::Kick:
            return Kick(note);
        case Instrument::HiHat:
            return HiHat(note);
        case Instrument::Shaker:
            return Shaker(note);
        case Instrument::Clap:
            return Clap(note);
        case Instrument::Tick:
            return Tick(note);
    }
    return {};
}

}  // namespace synth
