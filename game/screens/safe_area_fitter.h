#pragma once
#include "engine/engine.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine::ui {
class RectTransform;
}

/// Fits its panel's anchors to the screen's safe area, offsets left as authored (zero: the panel
/// is the safe area). Fitted when created, and again whenever the screen or its insets change.
class SafeAreaFitter : public engine::Behaviour<SafeAreaFitter> {
public:
    void Awake() override;
    void LateUpdate() override;

    /// The anchors (fractions of the screen, from its bottom-left) of a safe area given as
    /// window-pixel insets on a width × height screen.
    static void Anchors(int width, int height, engine::Insets insets, engine::Vec2& anchorMin,
                        engine::Vec2& anchorMax);

private:
    void Fit();
    int width_ = -1, height_ = -1;
    engine::Insets insets_;
};
