#include "engine/core/random.h"

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject on 32 raw bits, as libstdc++'s uniform_int_distribution does
    // it: the same sequence on every standard library (libc++ draws differently).
    const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t product = uint64_t{static_cast<uint32_t>(gen_())} * range;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t{static_cast<uint32_t>(gen_())} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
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
