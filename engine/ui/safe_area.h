#pragma once
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace engine::ui {

/// Fits its node's rect to the screen's safe area (`engine.config().safeArea`, window pixels):
/// the anchors become the safe area as fractions of the screen and the offsets zero, so the
/// panel is exactly the safe area. Meant for a direct child of a canvas. Follows changes of the
/// screen size or the insets (checked whenever the UI lays out, and every frame).
class SafeArea : public Behaviour<SafeArea> {
public:
    /// Adds a RectTransform when the node has none.
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    /// Refits when the screen or the insets changed since the last fit.
    void Refresh();

private:
    int width_ = -1, height_ = -1;
    Insets insets_;
};

}  // namespace engine::ui
