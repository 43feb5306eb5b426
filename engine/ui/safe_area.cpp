/*
 * Keeps a RectTransform's anchors matched to the screen's insets, rewriting them only when the
 * size or insets differ from the last ones stored.
 */
#include "engine/ui/safe_area.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void SafeArea::Awake() {
    if (!node().GetComponent<RectTransform>()) node().AddComponent<RectTransform>();
}

void SafeArea::Refresh() {
    auto* rt = node().GetComponent<RectTransform>();
    // Leaves the stored values untouched, so a RectTransform added later still gets its fit.
    if (!rt) return;
    Engine& e = engine();
    const Insets& in = e.config().safeArea;
    int w = e.screenWidth(), h = e.screenHeight();
    if (w == width_ && h == height_ && in.left == insets_.left && in.top == insets_.top &&
        in.right == insets_.right && in.bottom == insets_.bottom)
        return;
    width_ = w;
    height_ = h;
    insets_ = in;
    if (w <= 0 || h <= 0) return;
    // A left inset of 50 on a 1000-pixel width gives a left anchor of 0.05.
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // UI anchors run from the bottom-left, y up; the insets are window pixels from each edge.
    rt->SetAnchors({in.left / fw, in.bottom / fh}, {1 - in.right / fw, 1 - in.top / fh});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
}

}  // namespace engine::ui
