/*
 * Moves a UI element between its anchored position, window pixels and world points. Reads lay the
 * element out afresh through NodeFrame, and the setters write only anchoredPosition, so the next
 * read already sees the move.
 */
#include "engine/ui/rect_transform.h"

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/screen_space.h"

namespace engine::ui {

Frame RectTransform::frame() const {
    return NodeFrame(node());
}

render::RectF RectTransform::screenRect() const {
    return ScreenBounds(frame());
}

Vec2 RectTransform::screenPosition() const {
    return frame().toScreen.Apply({0, 0});
}

void RectTransform::SetScreenPosition(Vec2 px) {
    Vec2 now = screenPosition();
    Node* parent = node().parent();
    Affine parentMap = parent ? NodeFrame(*parent).toScreen : CanvasFrame(1, 1).toScreen;
    // The pivot moves by the screen difference, expressed in the parent's frame.
    Affine inv = parentMap.Inverse();
    // Subtracting two mapped points cancels the parent's translation: under a parent scale of 2,
    // ten pixels right adds 5.
    Vec2 a = inv.Apply(now), b = inv.Apply(px);
    def_.anchoredPosition = def_.anchoredPosition + (b - a);
}

Vec3 RectTransform::worldPosition() const {
    return ScreenToWorld(engine(), screenPosition());
}

void RectTransform::SetWorldPosition(Vec3 world) {
    SetScreenPosition(WorldToScreen(engine(), world));
}

}  // namespace engine::ui
