#pragma once
#include "engine/scene/component.h"

/// Lines up the shown children of its element in one centred row, as large as the row's width
/// allows between `minSize` and `maxSize` (reference pixels), so a level's buttons stay big and
/// no hidden one leaves a gap. Children keep their art at `artSize` and are scaled to the size.
/// Re-lays only when the shown set or the row's width changes, so button pops are left alone.
class HudRow : public engine::Behaviour<HudRow> {
public:
    /// Gap between two children, reference pixels.
    float spacing = 12;
    float minSize = 140;
    float maxSize = 180;
    /// The children's own size, reference pixels.
    float artSize = 180;

    void Start() override { Layout(); }
    void LateUpdate() override { Layout(); }
    /// Lays the row out now if something changed.
    void Layout();
    /// Size each shown child was given last, reference pixels.
    float itemSize() const { return itemSize_; }

private:
    unsigned long long shownMask_ = ~0ull;
    float width_ = -1;
    float itemSize_ = 0;
};
