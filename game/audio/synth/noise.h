#pragma once
#include <cstdint>

namespace synth {

/// Deterministic white noise: the same seed gives the same hiss on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    /// Uniform -1..1.
    float White() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    /// Uniform 0..1.
    float Unit() { return 0.5f * (White() + 1.0f); }

private:
    uint32_t state_;
};

}  // namespace synth
