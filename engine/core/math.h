/*
 * Small value types for points, colours and 2D transforms, with the arithmetic on them. Default
 * values are neutral: zero vectors, opaque white and the identity transform. Operators return new
 * values, and only += and -= change their left side. Angles are given in degrees and turned into
 * radians where the trigonometry needs them.
 */
#pragma once
#include <cmath>

namespace engine {

/// A point or direction; z is carried for the design's 3D vectors but never drawn.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    // Compares the floats exactly, with no tolerance, so values reached by different sums may
    // differ in the last bits.
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// Four channels from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From a hex text such as "#E8413C" or "E8413CFF".
    static Color FromHex(const char* hex);
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// t is not clamped: Lerp(0, 10, 1.2) gives 12, so a curve that overshoots carries the value past
// its end.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// A 2D affine transform: world = M * local.
struct Affine {
    // (a, b) is where the local x axis lands and (c, d) the local y axis; tx and ty are added
    // last. With a = d = 2 and tx = 5, the point (1, 1) goes to (7, 2).
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    // Scales first, then rotates, then moves; z of pos and scale is ignored.
    static Affine Trs(Vec3 pos, float rotationDeg, Vec3 scale);
    Affine operator*(const Affine& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const;
};

}  // namespace engine
