/*
 * Sizes and centres the active children of a row that have a RectTransform, redoing the work only
 * when that set or the row's width differs from the last run. The starting mask and the width of
 * -1 force the first layout.
 */
#include "game/screens/hud_row.h"

#include <algorithm>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

void HudRow::Layout() {
    auto* row = node().GetComponent<engine::ui::RectTransform>();
    if (!row) return;
    std::vector<engine::Node*> shown;
    unsigned long long mask = 0;
    for (int i = 0; i < node().childCount(); ++i) {
        engine::Node* child = node().GetChild(i);
        if (!child->activeSelf() || !child->GetComponent<engine::ui::RectTransform>()) continue;
        shown.push_back(child);
        // Children from index 64 on are still laid out, but showing or hiding one does not change
        // the mask.
        if (i < 64) mask |= 1ull << i;
    }
    const float width = row->rect().w;
    if (mask == shownMask_ && width == width_) return;
    shownMask_ = mask;
    width_ = width;
    if (shown.empty()) return;

    const float n = static_cast<float>(shown.size());
    // Four children in width 600 get (600 - 36) / 4 = 141 and start at x = -229.5. Five would get
    // 110.4, so minSize wins and the row is 748 wide, past its element.
    itemSize_ = std::clamp((width - spacing * (n - 1)) / n, minSize, maxSize);
    const float total = itemSize_ * n + spacing * (n - 1);
    float x = -total / 2 + itemSize_ / 2;
    const float scale = itemSize_ / artSize;
    for (engine::Node* child : shown) {
        auto* rt = child->GetComponent<engine::ui::RectTransform>();
        engine::ui::RectDef def = rt->def();
        def.anchorMin = def.anchorMax = {0.5f, 0.5f};
        def.pivot = {0.5f, 0.5f};
        def.anchoredPosition = {x, 0};
        def.sizeDelta = {artSize, artSize};
        rt->Set(def);
        child->SetLocalScale({scale, scale, 1});
        x += itemSize_ + spacing;
    }
}
