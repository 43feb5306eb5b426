#include "engine/core/random.h"

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // Drawn from 32 raw bits so the sequence is the same on every standard library.
    double unit = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(a + (b - a) * unit);
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace engine
