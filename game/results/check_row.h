#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/levels/item.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

/// Where the parts of one check bar row go for a slot, in row units: local x within the row,
/// the bar being 170 units long.
struct CheckRowLayout {
    /// Fill of the bar, 0..1 (a seed row can ask for more; the image clamps it).
    float fill = 0;
    /// Local x of the target line.
    float lineX = 0;
    /// The drink is (nearly) full: the gap marker lies over the whole bar in its native size,
    /// filled by `markerFill`; otherwise it spans the gap at `markerX`, `markerWidth` wide.
    bool nearFull = false;
    float markerFill = 1;
    float markerWidth = 0;
    float markerX = 0;
    /// The marker lies over the bar (too much of the slot) rather than beyond its end (too
    /// little).
    bool markerOverBar = false;
};

/// Layout of a liquid row (slots 0 to 2) for a current and a target percent (0..100).
CheckRowLayout LiquidRowLayout(int32_t currentPercent, int32_t targetPercent);
/// Layout of a seed or topping row (slots 3 to 12): small amounts are drawn twice as long and
/// the rest a tenth longer, so a few pieces still show.
CheckRowLayout PieceRowLayout(int32_t currentPercent, int32_t targetPercent);

/// One bar row of the check screen: how much of a slot the drink holds (the bar), where the
/// target lies (the line), the gap between the two (the marker), and a second later a tick or a
/// cross. The rows only display what the scan measured.
class CheckRow : public engine::Component {
public:
    /// The measured amount, filled from the left.
    engine::ui::Image* bar = nullptr;
    /// The gap marker's picture (filled from the bar's end side).
    engine::ui::Image* wrongPercentImg = nullptr;
    engine::ui::Image* okImg = nullptr;
    engine::ui::Image* failImg = nullptr;
    /// The target marker; only its x is set.
    engine::ui::RectTransform* line = nullptr;
    /// The gap marker's placement and width (the same object as wrongPercentImg).
    engine::ui::RectTransform* wrongPercent = nullptr;
    /// Reference pixels per row unit.
    float unit = 1;
    /// Seconds from SetUp to the tick or cross.
    float checkDelay = 1;
    /// The gap marker's colour where the drink holds too little (the missing amount) and where
    /// it holds too much (over the bar).
    engine::Color missingColor{1, 1, 1, 0.4f};
    engine::Color overColor{1, 1, 1, 0.5f};

    /// Fills the row from one measured slot and starts Check.
    void SetUp(const Item& item);
    /// Binds the fields to the row's children by their index (see ChildOrder).
    void Add();

    /// The slot last set up (a default Item before the first SetUp).
    const Item& shownItem() const { return shown_; }
    /// The tick or cross is showing.
    bool markShown() const;

protected:
    /// Child indices of bar, gap marker, line, tick and cross.
    struct ChildOrder {
        int bar, wrongPercent, line, ok, fail;
    };
    virtual ChildOrder Children() const = 0;
    virtual CheckRowLayout Layout(int32_t currentPercent, int32_t targetPercent) const = 0;

private:
    engine::Routine Check(bool isAccepted);

    Item shown_;
    engine::RoutineHandle check_;
};

/// Derive row kinds from this, like `engine::Behaviour<T>`, so copies clone themselves.
template <class Derived>
class CheckRowBehaviour : public CheckRow {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};
