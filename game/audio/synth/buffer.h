#pragma once
#include <cstddef>
#include <vector>

namespace synth {

/// Frames per second of everything the synthesizer makes.
inline constexpr int kSampleRate = 44100;
inline constexpr float kSampleRateF = 44100.0f;

/// Frames for `seconds` of sound, rounded to the nearest frame.
inline size_t Frames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<size_t>(seconds * kSampleRate + 0.5);
}

/// One channel of samples, nominally -1..1.
using Mono = std::vector<float>;

/// Two channels of equal length, nominally -1..1.
struct Stereo {
    Mono left, right;

    Stereo() = default;
    explicit Stereo(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
    void Resize(size_t frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
};

}  // namespace synth
