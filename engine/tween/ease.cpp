/*
 * Maps linear time progress to eased value progress and converts eases to and from their names.
 * Evaluate settles both ends before choosing a curve, so the formulas only see values strictly
 * between 0 and 1. The name table is indexed by enumerator value and serves both lookups.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas with the same curvature, each touching 1 where it meets the next; their low
// points are 0, 0.75, 0.9375 and 0.984375. The comma expressions first shift `t` to the centre of
// the arc. At 0.5 the second arc gives about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The order must match the enum. A missing entry still compiles and leaves a null pointer at the
// end, which EaseFromName would compare against.
constexpr std::array<const char*, kEaseCount> kNames = {
    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",
    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",
    "InSine",     "OutSine",      "InOutSine", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",   "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends skip the formulas because some miss them: InExpo at 0 would give 2^-10, about
    // 0.001.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    constexpr float back = 1.70158f;
    // InOutBack halves each half of its curve, so it needs the larger factor to keep a dip of
    // about 0.1, as InBack has.
    constexpr float backInOut = back * 1.525f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The InOut curves join two halves at 0.5: here 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack:
            return 1 + (back + 1) * std::pow(t - 1, 3.0f) + back * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2 * t, 2.0f) * ((backInOut + 1) * 2 * t - backInOut)) / 2
                       : (std::pow(2 * t - 2, 2.0f) * ((backInOut + 1) * (t * 2 - 2) + backInOut) +
                          2) /
                             2;
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            // The phase puts the sine at -1 when t is 0, so the curve leaves from 0 without a
            // jump.
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // The mirror image of OutBounce, in time and in value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then behaves as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    // An out-of-range value gets the name that matches how Evaluate treats it.
    return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // Exact, case-sensitive match; an unknown name gives no value, so the caller picks the
    // fallback.
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine::tween
