#pragma once
#include <vector>

#include "game/audio/synth/buffer.h"

namespace synth {

/// Settings of the small room reverb.
struct ReverbDef {
    /// Comb feedback 0..1: longer tails when higher (0.84 is about 1.5 s).
    float roomSize = 0.8f;
    /// High-frequency loss in the tail, 0..1: higher sounds softer and further away.
    float damping = 0.4f;
    /// Share of the wet signal in the output, 0..1.
    float wet = 0.25f;
};

/// A tiny stereo reverb: parallel damped combs into series all-passes per side, with slightly
/// different lengths left and right for width.
class Reverb {
public:
    explicit Reverb(const ReverbDef& def);
    /// Adds the wet stereo of the stereo send `in` into `out`.
    void Process(const Stereo& in, Stereo& out);
    /// One frame: the wet output (already scaled by `wet`) for the send `l`, `r`.
    void Tick(float l, float r, float& wetL, float& wetR) {
        wetL = def_.wet * left_.Run(l, feedback_, damp_);
        wetR = def_.wet * right_.Run(r, feedback_, damp_);
    }

private:
    static constexpr int kCombs = 6, kPasses = 3;
    // One side's delay lines, each a ring in one shared buffer.
    struct Side {
        std::vector<float> memory;
        int length[kCombs + kPasses] = {};
        int start[kCombs + kPasses] = {};
        int at[kCombs + kPasses] = {};
        float store[kCombs] = {};
        float Run(float x, float feedback, float damp);
    };
    ReverbDef def_;
    float feedback_, damp_;
    Side left_, right_;
};

/// Settings of the echo.
struct EchoDef {
    /// Seconds between repeats.
    float delay = 0.25f;
    /// Level of each repeat relative to the one before, 0..0.9.
    float feedback = 0.35f;
    /// Share of the repeats in the output, 0..1.
    float wet = 0.3f;
    /// Repeats get darker above this many hertz.
    float tone = 3000;
    /// Repeats alternate left and right.
    bool pingPong = true;
};

/// A feedback delay, darker with every repeat.
class Echo {
public:
    explicit Echo(const EchoDef& def);
    /// Adds the repeats of `in` into `out` (which may be `in`).
    void Process(const Stereo& in, Stereo& out);
    /// One frame: the repeats (already scaled by `wet`) for the input `l`, `r`.
    void Tick(float l, float r, float& wetL, float& wetR);

private:
    EchoDef def_;
    std::vector<float> lineL_, lineR_;
    size_t at_ = 0;
    float toneL_ = 0, toneR_ = 0, toneA_ = 1;
};

}  // namespace synth
