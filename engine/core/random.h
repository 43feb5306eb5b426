#pragma once
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

/// The one seeded generator of a run. Same seed, same inputs: same game.
class Random {
public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    /// Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b);
    /// Uniform float in [a, b].
    float Range(float a, float b);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    /// Uniform point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    std::mt19937 gen_;
};

}  // namespace engine
