#pragma once
#include <optional>
#include <string_view>

namespace engine::tween {

/// How a tween's progress (0 to 1 in time) maps to progress in value. In eases start slow, Out
/// eases end slow, InOut both; Back overshoots, Elastic springs, Bounce bounces.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The ease of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Value progress at time progress `t`; `t` is clamped to 0..1, and the ends are exact (0 at 0,
/// 1 at 1) so a tween lands on its end value. Back and Elastic leave 0..1 in between.
float Evaluate(Ease ease, float t);

/// "OutQuad" and so on; the names of the enumerators.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine::tween
