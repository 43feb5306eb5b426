/*
 * Implements two feedback effects, each advanced one frame at a time by Tick, with Process looping
 * over it. Delay lines, positions and filter states persist between calls, so consecutive buffers
 * continue the same tail. The reverb's Process adds only wet signal to what `out` holds, while the
 * echo's overwrites `out` with input plus repeats.
 */
#include "game/audio/synth/reverb.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Mutually prime delay lengths in frames at 44.1 kHz: six combs, then three all-passes. The
// right side is a little longer, for width.
constexpr int kLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 556, 441, 341};
constexpr int kSpread = 23;

}  // namespace

// The 0.97 limit keeps the comb feedback below 1, so the tail decays whatever the settings.
Reverb::Reverb(const ReverbDef& def)
    : def_(def),
      feedback_(std::clamp(def.roomSize, 0.0f, 0.97f)),
      damp_(std::clamp(def.damping, 0.0f, 1.0f)) {
    for (Side* side : {&left_, &right_}) {
        int total = 0;
        for (int k = 0; k < kCombs + kPasses; ++k) {
            side->length[k] = kLengths[k] + (side == &right_ ? kSpread : 0);
            // The nine rings lie end to end: on the left they start at 0, 1116, 2304 and so on.
            side->start[k] = total;
            total += side->length[k];
        }
        side->memory.assign(total, 0.0f);
    }
}

float Reverb::Side::Run(float x, float feedback, float damp) {
    float* m = memory.data();
    float sum = 0;
    for (int k = 0; k < kCombs; ++k) {
        float* line = m + start[k];
        // The oldest sample is read before the input overwrites its slot, so the delay is exactly
        // the ring's length.
        const float y = line[at[k]];
        store[k] = y + (store[k] - y) * damp;  // damped: y·(1-damp) + store·damp
        line[at[k]] = x + store[k] * feedback;
        if (++at[k] == length[k]) at[k] = 0;
        sum += y;
    }
    sum *= 1.0f / kCombs;
    for (int k = kCombs; k < kCombs + kPasses; ++k) {
        float* line = m + start[k];
        const float b = line[at[k]];
        line[at[k]] = sum + b * 0.5f;
        sum = b - sum;
        if (++at[k] == length[k]) at[k] = 0;
    }
    return sum;
}

void Reverb::Process(const Stereo& in, Stereo& out) {
    const size_t n = std::min(in.frames(), out.frames());
    for (size_t i = 0; i < n; ++i) {
        float wl, wr;
        Tick(in.left[i], in.right[i], wl, wr);
        out.left[i] += wl;
        out.right[i] += wr;
    }
}

// A line has at least one frame, because Tick reads a slot before it checks for the wrap.
Echo::Echo(const EchoDef& def)
    : def_(def),
      lineL_(std::max<size_t>(1, Frames(def.delay)), 0.0f),
      lineR_(std::max<size_t>(1, Frames(def.delay)), 0.0f) {
    // One-pole low-pass coefficient for a cutoff of `tone` hertz: 3000 gives about 0.35.
    toneA_ = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * def.tone / kSampleRateF);
}

void Echo::Tick(float l, float r, float& wetL, float& wetR) {
    const float fb = std::clamp(def_.feedback, 0.0f, 0.9f);
    const float dl = lineL_[at_], dr = lineR_[at_];
    // Only the fed-back signal is filtered, so the first repeat keeps its full brightness.
    toneL_ += toneA_ * (dl - toneL_);
    toneR_ += toneA_ * (dr - toneR_);
    if (def_.pingPong) {
        // Input enters on the left line only and the lines feed each other, so repeats hop
        // from side to side.
        lineL_[at_] = 0.5f * (l + r) + toneR_ * fb;
        lineR_[at_] = toneL_ * fb;
    } else {
        lineL_[at_] = l + toneL_ * fb;
        lineR_[at_] = r + toneR_ * fb;
    }
    if (++at_ == lineL_.size()) at_ = 0;
    wetL = def_.wet * dl;
    wetR = def_.wet * dr;
}

void Echo::Process(const Stereo& in, Stereo& out) {
    const size_t n = std::min(in.frames(), out.frames());
    for (size_t i = 0; i < n; ++i) {
        // Copied before `out` is written, since both may be the same buffer.
        const float l = in.left[i], r = in.right[i];
        float wl, wr;
        Tick(l, r, wl, wr);
        out.left[i] = l + wl;
        out.right[i] = r + wr;
    }
}

}  // namespace synth
