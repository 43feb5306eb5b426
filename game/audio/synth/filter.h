#pragma once

namespace synth {

/// One-pole low-pass: a gentle 6 dB/octave roll-off above `cutoff` hertz.
class LowPass {
public:
    explicit LowPass(float cutoff = 1000) { SetCutoff(cutoff); }
    void SetCutoff(float cutoff);
    float Process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1;
    float y_ = 0;
};

/// One-pole high-pass: removes rumble and offset below `cutoff` hertz.
class HighPass {
public:
    explicit HighPass(float cutoff = 20) : low_(cutoff) {}
    void SetCutoff(float cutoff) { low_.SetCutoff(cutoff); }
    float Process(float x) { return x - low_.Process(x); }

private:
    LowPass low_;
};

/// State-variable filter (low, band and high outputs at once) with resonance, for sweeps.
class StateVariable {
public:
    /// `q` above about 0.7 rings at the cutoff; keep it under 5 for soft sounds.
    void Set(float cutoff, float q);
    void Process(float x);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float f_ = 0.1f, damp_ = 1.4f;
    float low_ = 0, band_ = 0, high_ = 0;
};

}  // namespace synth
