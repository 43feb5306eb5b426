/*
 * Puts a UI element at a world object's position, then shifts it by an offset that can turn with
 * the object.
 */
#include "game/screens/world_anchor.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

void WorldAnchor::Follow() {
    auto* rt = node().GetComponent<engine::ui::RectTransform>();
    if (!rt || !target) return;
    engine::Vec2 by = offset;
    if (turnWithTarget) {
        const float deg = target->rotation();
        const float a = deg * engine::kDegToRad;
        // At 90 degrees an offset of (1, 0) becomes (0, 1).
        const float c = std::cos(a), s = std::sin(a);
        by = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        node().SetLocalRotation(deg);
    }
    // Placed afresh before the offset is added, so the offset does not pile up over the frames.
    rt->SetWorldPosition(target->position());
    rt->SetAnchoredPosition(rt->anchoredPosition() + by);
}
