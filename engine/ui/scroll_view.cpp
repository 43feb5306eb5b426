#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

struct Placement {
    Rect content, viewport;
};

// The content's rect and the viewport (the content's parent rect), both in the parent's frame.
bool Place(const RectTransform* content, Placement& out) {
    if (!content || !content->node().parent()) return false;
    Rect parent = NodeFrame(*content->node().parent()).rect;
    Rect r = PlaceInParent(parent, content->def());
    Vec3 lp = content->node().localPosition();
    r.x += lp.x;
    r.y += lp.y;
    out = {r, parent};
    return true;
}

}  // namespace

ScrollView::~ScrollView() {
    if (heldBy_) heldBy_->Forget(this);
}

ScrollView::Travel ScrollView::HorizontalTravel() const {
    Placement p;
    if (!Place(content_, p)) return {};
    return {std::max(0.0f, p.content.w - p.viewport.w), p.viewport.x - p.content.x};
}

ScrollView::Travel ScrollView::VerticalTravel() const {
    Placement p;
    if (!Place(content_, p)) return {};
    return {std::max(0.0f, p.content.h - p.viewport.h), p.content.yMax() - p.viewport.yMax()};
}

void ScrollView::Clamp() {
    if (!content_) return;
    Vec2 pos = content_->anchoredPosition();
    Travel h = HorizontalTravel();
    pos.x += h.offset - std::clamp(h.offset, 0.0f, h.range);  // offset grows as content goes left
    Travel v = VerticalTravel();
    pos.y -= v.offset - std::clamp(v.offset, 0.0f, v.range);  // and as it goes up
    content_->SetAnchoredPosition(pos);
}

void ScrollView::DragBy(Vec2 screenDelta) {
    if (!content_ || !content_->node().parent()) return;
    Affine inv = NodeFrame(*content_->node().parent()).toScreen.Inverse();
    Vec2 d = inv.Apply(screenDelta) - inv.Apply({0, 0});
    Vec2 pos = content_->anchoredPosition();
    if (horizontal_) pos.x += d.x;
    if (vertical_) pos.y += d.y;
    content_->SetAnchoredPosition(pos);
    Clamp();
}

float ScrollView::horizontalNormalizedPosition() const {
    Travel h = HorizontalTravel();
    return h.range > 0 ? std::clamp(h.offset / h.range, 0.0f, 1.0f) : 0.0f;
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    if (!content_) return;
    Travel h = HorizontalTravel();
    float want = std::clamp(t, 0.0f, 1.0f) * h.range;
    Vec2 pos = content_->anchoredPosition();
    pos.x += h.offset - want;
    content_->SetAnchoredPosition(pos);
}

void ScrollView::OnCloned(const CloneMap& map) {
    content_ = map.Map(content_);
}

}  // namespace engine::ui
