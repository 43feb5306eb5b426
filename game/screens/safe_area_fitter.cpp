/*
 * Turns the safe-area insets into panel anchors. Fit stores the screen size and insets it used,
 * and LateUpdate compares them with the current ones, so the anchors are set again only after a
 * change.
 */
#include "game/screens/safe_area_fitter.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

void SafeAreaFitter::Anchors(int width, int height, engine::Insets insets, engine::Vec2& anchorMin,
                             engine::Vec2& anchorMax) {
    // A size of zero or less becomes 1 to avoid dividing by zero.
    const float w = width > 0 ? static_cast<float>(width) : 1;
    const float h = height > 0 ? static_cast<float>(height) : 1;
    // Insets count from the top-left; anchors from the bottom-left.
    anchorMin = {insets.left / w, insets.bottom / h};
    // On a 1000 x 2000 screen with top 100 and bottom 50, y runs from 0.025 to 0.95.
    anchorMax = {(w - insets.right) / w, (h - insets.top) / h};
}

void SafeAreaFitter::Awake() {
    Fit();
}

// Desktop windows resize and phones rotate: follow them instead of keeping a stale fit.
void SafeAreaFitter::LateUpdate() {
    const engine::Engine& e = engine();
    const engine::Insets in = e.config().safeArea;
    if (e.screenWidth() != width_ || e.screenHeight() != height_ || in.left != insets_.left ||
        in.top != insets_.top || in.right != insets_.right || in.bottom != insets_.bottom)
        Fit();
}

void SafeAreaFitter::Fit() {
    engine::Engine& e = engine();
    // Stored before the RectTransform test, so a panel without one does not call Fit each frame.
    width_ = e.screenWidth();
    height_ = e.screenHeight();
    insets_ = e.config().safeArea;
    auto* rt = node().GetComponent<engine::ui::RectTransform>();
    if (!rt) return;
    engine::Vec2 min, max;
    Anchors(width_, height_, insets_, min, max);
    rt->SetAnchors(min, max);
}
