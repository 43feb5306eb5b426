#pragma once
#include <cmath>
#include <cstdint>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw };

/// 4097 samples of one sine cycle (the last repeats the first), for SinCycles.
const float* SineTable();
inline constexpr int kSineTableSize = 4096;

/// sin(2π·phase) for a phase in cycles, from a table (fast and deterministic).
inline float SinCycles(double phase) {
    const double x = (phase - std::floor(phase)) * kSineTableSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    const float* t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

/// A phase-accumulating oscillator. Square and saw are band-limited with polyBLEP steps so high
/// notes stay soft instead of fizzing with aliases.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double startPhase = 0) : wave_(wave), phase_(startPhase) {}
    /// The next sample (-1..1) at `frequency` hertz.
    float Next(float frequency);
    /// Square duty cycle, 0..1.
    void SetPulseWidth(float width) { width_ = width; }

private:
    Wave wave_;
    double phase_;
    float width_ = 0.5f;
};

}  // namespace synth
