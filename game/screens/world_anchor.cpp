#include "game/screens/world_anchor.h"

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

void WorldAnchor::Follow() {
    auto* rt = node().GetComponent<engine::ui::RectTransform>();
    if (!rt || !target) return;
    rt->SetWorldPosition(target->position());
    rt->SetAnchoredPosition(rt->anchoredPosition() + offset);
}
