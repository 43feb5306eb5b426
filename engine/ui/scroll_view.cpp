/*
 * Scrolls a content element inside its parent's rect by changing the content's anchoredPosition.
 * Positions are never stored: they are read back as a Travel from the current layout, and most
 * moves end in Clamp. Dragging runs BeginDrag, DragBy, then EndDrag, which with paging on picks a
 * page and starts a glide that Update carries out over the following frames. glideTo_ is the
 * shared switch, with -1 meaning no glide.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/tween/ease.h"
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
    // PlaceInParent knows only the anchors, so the node's extra offset is added here. The
    // content's own scale and rotation are not counted.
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

// For content 3000 wide at x -1000 in a viewport of 1000 at x 0, the range is 2000 and the offset
// 1000.
ScrollView::Travel ScrollView::HorizontalTravel() const {
    Placement p;
    if (!Place(content_, p)) return {};
    return {std::max(0.0f, p.content.w - p.viewport.w), p.viewport.x - p.content.x};
}

// Measured from the top edges, so offset 0 shows the top of the content.
ScrollView::Travel ScrollView::VerticalTravel() const {
    Placement p;
    if (!Place(content_, p)) return {};
    return {std::max(0.0f, p.content.h - p.viewport.h), p.content.yMax() - p.viewport.yMax()};
}

// An offset of 2300 with range 2000 moves the content right by 300. Content smaller than the
// viewport has range 0 and is held at the left and top edges.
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
    // Mapping both the delta and the origin removes the translation, leaving a pure movement in
    // the parent's units, which is what anchoredPosition uses.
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

float ScrollView::PageWidth() const {
    Placement p;
    return Place(content_, p) ? p.viewport.w : 0;
}

// Rounds, so content 2990 wide in a 1000-wide viewport still counts as 3 pages. The minimum of 1
// keeps the page clamps valid.
int ScrollView::pageCount() const {
    Placement p;
    if (!Place(content_, p) || p.viewport.w <= 0) return 1;
    return std::max(1, static_cast<int>(std::lround(p.content.w / p.viewport.w)));
}

int ScrollView::page() const {
    const float w = PageWidth();
    if (w <= 0) return 0;
    const int nearest = static_cast<int>(std::lround(HorizontalTravel().offset / w));
    return std::clamp(nearest, 0, pageCount() - 1);
}

void ScrollView::SetHorizontalOffset(float offset) {
    if (!content_) return;
    Vec2 pos = content_->anchoredPosition();
    pos.x += HorizontalTravel().offset - offset;
    content_->SetAnchoredPosition(pos);
    Clamp();
}

// Cancels a running glide first; otherwise Update would pull the content away again.
void ScrollView::SetPage(int page) {
    glideTo_ = -1;
    SetHorizontalOffset(std::clamp(page, 0, pageCount() - 1) * PageWidth());
}

// Starts from wherever the content is now, even mid-glide. A duration of zero or less jumps at
// once, which also clears glideTo_ so Update never divides by it.
void ScrollView::GlideToPage(int page) {
    glideTo_ = std::clamp(page, 0, pageCount() - 1);
    glideFrom_ = HorizontalTravel().offset;
    glideTime_ = 0;
    if (glideSeconds_ <= 0) SetPage(glideTo_);
}

// Stops the glide so it doesn't compete with the drag, and records the page that EndDrag counts
// swipes from.
void ScrollView::BeginDrag() {
    glideTo_ = -1;
    dragStartPage_ = page();
}

void ScrollView::EndDrag(Vec2 screenDelta) {
    if (!paging_ || !content_ || !content_->node().parent()) return;
    Affine inv = NodeFrame(*content_->node().parent()).toScreen.Inverse();
    const float dx = (inv.Apply(screenDelta) - inv.Apply({0, 0})).x;
    const float w = PageWidth();
    // The nearest page is the default. Starting on page 1 with a 1000-wide viewport and
    // swipeFraction_ 0.1, a dx of -150 leaves page 1 nearest, yet the target becomes 2. A longer
    // drag can go further, and GlideToPage clamps the ends.
    int target = page();
    // A short flick still turns the page: the finger moving left brings the next page in.
    if (w > 0 && std::abs(dx) >= swipeFraction_ * w)
        target =
            dx < 0 ? std::max(target, dragStartPage_ + 1) : std::min(target, dragStartPage_ - 1);
    GlideToPage(target);
}

void ScrollView::Update() {
    if (glideTo_ < 0) return;
    glideTime_ += engine().time().deltaTime;
    const float t = std::clamp(glideTime_ / glideSeconds_, 0.0f, 1.0f);
    // Recomputed each frame, so the glide still ends on the page if the viewport's width changes
    // meanwhile.
    const float want = glideTo_ * PageWidth();
    SetHorizontalOffset(glideFrom_ +
                        (want - glideFrom_) * tween::Evaluate(tween::Ease::OutCubic, t));
    if (t >= 1) glideTo_ = -1;
}

// Passes the content pointer through the clone map; without this the copy would keep the pointer
// it was copied with.
void ScrollView::OnCloned(const CloneMap& map) {
    content_ = map.Map(content_);
}

}  // namespace engine::ui
