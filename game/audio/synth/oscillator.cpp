/*
 * Makes one sample per call by reading the waveform at the current phase and then advancing the
 * phase by frequency over sample rate. Square and saw are corrected around each jump; sine comes
 * from an interpolated table built on first use.
 */
#include "game/audio/synth/oscillator.h"

#include <array>
#include <cmath>

#include "game/audio/synth/buffer.h"

namespace synth {

namespace {

// The polyBLEP residual that rounds a unit step at phase 0 over one sample `dt` wide.
float PolyBlep(double t, double dt) {
    // Just after the step the residual rises from -1 to 0; just before the next one, below, it
    // rises from 0 to 1.
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

}  // namespace

const float* SineTable() {
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kSineTableSize));
        return t;
    }();
    return table.data();
}

float Oscillator::Next(float frequency) {
    const double dt = std::fabs(frequency) / kSampleRateF;
    const double p = phase_;
    float out = 0;
    switch (wave_) {
        case Wave::Sine:
            out = SinCycles(p);
            break;
        case Wave::Triangle:
            out = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
            break;
        case Wave::Saw:
            out = static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt);
            break;
        case Wave::Square: {
            out = p < width_ ? 1.0f : -1.0f;
            out += PolyBlep(p, dt);
            // The falling edge sits at `width_`, so its phase is measured from there: p = 0.2 with
            // width 0.5 wraps to 0.7.
            double q = p - width_;
            if (q < 0) q += 1.0;
            out -= PolyBlep(q, dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return out;
}

}  // namespace synth
