/*
 * Reads colours from hex text and builds, combines and inverts 2D transforms.
 */
#include "engine/core/math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (*hex == '#') ++hex;
    const size_t len = std::strlen(hex);
    // A short text reads as zeros past its end rather than past the buffer.
    auto byte = [&](size_t i) -> float {
        // Two digits make a channel: "80" is 128, or about 0.502, and a lone "F" reads as "F0".
        char buf[3] = {i * 2 < len ? hex[i * 2] : '0', i * 2 + 1 < len ? hex[i * 2 + 1] : '0', 0};
        return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.0f;
    };
    Color c{byte(0), byte(1), byte(2), 1};
    if (len >= 8) c.a = byte(3);
    return c;
}

Affine Affine::Trs(Vec3 pos, float rotationDeg, Vec3 scale) {
    float r = rotationDeg * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
}

// The product applies o first and this second, so swapping the operands changes the result.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,  a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis cannot be undone; the identity is returned instead of dividing
    // by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
