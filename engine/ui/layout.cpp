/*
 * Turns anchor definitions into frames: a rect about the element's own pivot plus a map to window
 * pixels. NodeFrame climbs to the canvas or scene root, then builds each frame from its parent's
 * on the way back down, using ChildFrame for nodes with a RectTransform and PassThroughFrame for
 * the others. No frame is cached, so each call reflects the current tree. The remaining helpers
 * answer questions about a finished frame, such as its bounds, hit test and on-screen pose.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace engine::ui {

RectDef RectDef::At(Vec2 anchor, Vec2 position, Vec2 size) {
    return At(anchor, anchor, position, size);
}

RectDef RectDef::At(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    return {anchor, anchor, pivot, position, size};
}

// With the default centred pivot, left 10 and right 30 in a 1000-wide parent give width 960 and a
// shift of -10, so the element spans 10 to 970.
RectDef RectDef::Stretch(float left, float bottom, float right, float top) {
    RectDef d;
    d.anchorMin = {0, 0};
    d.anchorMax = {1, 1};
    d.sizeDelta = {-(left + right), -(bottom + top)};
    d.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    return d;
}

// At 540 pixels wide the scale is 0.5, and y = 0 maps to the bottom row edge, screenHeight. A zero
// width gives a zero-height rect instead of a division by zero.
Frame CanvasFrame(int screenWidth, int screenHeight) {
    float s = CanvasScale(screenWidth);
    Frame f;
    f.rect = {0, 0, kReferenceWidth, s > 0 ? screenHeight / s : 0};
    // Reference pixels (y up from the bottom) to window pixels (y down from the top).
    f.toScreen = {s, 0, 0, -s, 0, static_cast<float>(screenHeight)};
    return f;
}

// Finds the pivot point first, then steps back by the pivot's share of the size. In a 1080-wide
// parent at x 0, anchors and pivot of 1, position -20 and size 100 put the pivot at 1060 and the
// left edge at 960.
Rect PlaceInParent(const Rect& parent, const RectDef& def) {
    float boxX0 = parent.x + def.anchorMin.x * parent.w;
    float boxY0 = parent.y + def.anchorMin.y * parent.h;
    float boxX1 = parent.x + def.anchorMax.x * parent.w;
    float boxY1 = parent.y + def.anchorMax.y * parent.h;
    float w = boxX1 - boxX0 + def.sizeDelta.x;
    float h = boxY1 - boxY0 + def.sizeDelta.y;
    float pivotX = Lerp(boxX0, boxX1, def.pivot.x) + def.anchoredPosition.x;
    float pivotY = Lerp(boxY0, boxY1, def.pivot.y) + def.anchoredPosition.y;
    return {pivotX - def.pivot.x * w, pivotY - def.pivot.y * h, w, h};
}

// The returned rect is measured from the pivot, so the pivot is the frame's origin and rotation
// and scale turn about it. The offset goes only into the map, leaving the rect unaffected.
Frame ChildFrame(const Frame& parent, const RectDef& def, Vec2 offset, float rotationDeg,
                 Vec2 scale) {
    Rect placed = PlaceInParent(parent.rect, def);
    Vec2 pivotAt{placed.x + def.pivot.x * placed.w + offset.x,
                 placed.y + def.pivot.y * placed.h + offset.y};
    Frame f;
    f.rect = {-def.pivot.x * placed.w, -def.pivot.y * placed.h, placed.w, placed.h};
    f.toScreen =
        parent.toScreen * Affine::Trs({pivotAt.x, pivotAt.y}, rotationDeg, {scale.x, scale.y, 1});
    return f;
}

// Keeps the parent's rect and therefore its origin, so children anchor as if placed directly in
// the parent, and turning happens about the parent's pivot.
Frame PassThroughFrame(const Frame& parent, Vec2 offset, float rotationDeg, Vec2 scale) {
    Frame f;
    f.rect = parent.rect;
    f.toScreen =
        parent.toScreen * Affine::Trs({offset.x, offset.y}, rotationDeg, {scale.x, scale.y, 1});
    return f;
}

// All four corners are mapped because rotation or the y flip can make any of them the extreme one.
render::RectF ScreenBounds(const Rect& r, const Affine& m) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}),
                 m.Apply({r.xMax(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

render::RectF ScreenBounds(const Frame& f) {
    return ScreenBounds(f.rect, f.toScreen);
}

bool FrameContains(const Frame& f, Vec2 p) {
    float det = f.toScreen.a * f.toScreen.d - f.toScreen.b * f.toScreen.c;
    // Such a map has no inverse, so the point cannot be brought back into the local frame.
    if (det == 0) return false;  // scaled to nothing
    return f.rect.Contains(f.toScreen.Inverse().Apply(p));
}

// Rects that don't overlap give a zero size, never a negative one.
render::RectF Intersect(const render::RectF& a, const render::RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Splits the map into lengths of its axes and one angle. A negative determinant means a mirror,
// which is reported as flipY only: a map mirrored in x comes out as a half turn plus flipY, which
// looks the same. Skew is not represented.
ScreenPose PoseOf(const Rect& local, const Affine& m) {
    // Undo the screen's y flip so the map reads as turn × scale in a y-up frame.
    float a = m.a, b = -m.b, c = m.c, d = -m.d;
    ScreenPose pose;
    pose.centre = m.Apply(local.centre());
    float sx = std::hypot(a, b);
    float det = a * d - b * c;
    float sy = sx > 0 ? det / sx : std::hypot(c, d);
    pose.angleDeg = sx > 0 ? std::atan2(b, a) * kRadToDeg : 0;
    if (sy < 0) {
        pose.flipY = true;
        sy = -sy;
    }
    pose.width = local.w * sx;
    pose.height = local.h * sy;
    return pose;
}

// A Canvas ends the climb, so that node's own placement and anything above it are ignored. The
// parentless root likewise takes the whole screen.
Frame NodeFrame(const Node& node) {
    if (node.GetComponent<Canvas>()) {
        return CanvasFrame(node.scene().engine().screenWidth(),
                           node.scene().engine().screenHeight());
    }
    Node* parent = node.parent();
    Frame p = parent ? NodeFrame(*parent)
                     : CanvasFrame(node.scene().engine().screenWidth(),
                                   node.scene().engine().screenHeight());
    if (!parent) return p;  // the scene root stands for the screen
    Vec3 lp = node.localPosition(), ls = node.localScale();
    // Must run before the def is read below, or the frame would use anchors fitted to an earlier
    // screen size or insets.
    if (auto* sa = node.GetComponent<SafeArea>()) sa->Refresh();
    if (auto* rt = node.GetComponent<RectTransform>())
        return ChildFrame(p, rt->def(), {lp.x, lp.y}, node.localRotation(), {ls.x, ls.y});
    return PassThroughFrame(p, {lp.x, lp.y}, node.localRotation(), {ls.x, ls.y});
}

}  // namespace engine::ui
