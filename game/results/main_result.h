#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Text;
}
struct RankDataItem;

/// The rank stamp shown after every scan: "Rank " and the rank's type, and its praise with "!".
class MainResult : public engine::Behaviour<MainResult> {
public:
    engine::ui::Text* typeTxt = nullptr;
    engine::ui::Text* infoTxt = nullptr;
    /// Text colour of every rank but the failing "C", and of "C".
    engine::Color normal = engine::Color::FromHex("#5A3E36");
    engine::Color fail = engine::Color::FromHex("#D9342B");

    /// Shows the stamp for `rank` (nothing when null).
    void OnShow(const RankDataItem* rank);
    /// Stamps out with a short scale-out, then hides.
    void OnHide();
};
