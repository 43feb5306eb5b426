#pragma once
#include "engine/core/math.h"
#include "engine/render/types.h"

namespace engine {
class Node;
}

namespace engine::ui {

/// The reference layout every canvas is authored at, in reference pixels.
constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

/// A rectangle in a UI frame: reference pixels, y up, (x, y) the bottom-left corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// Where a UI element sits in its parent's rectangle, the familiar anchor model:
/// - the anchors mark a box inside the parent rect as fractions (0..1, from its bottom-left);
/// - the element's size is the anchor box's size plus `sizeDelta` (so with anchorMin ==
///   anchorMax the size is sizeDelta, with anchors 0..1 sizeDelta is how much bigger than the
///   parent it is);
/// - its `pivot` (a fraction of its own size from its bottom-left) sits at `anchoredPosition`
///   from the anchor box's reference point, the point of the anchor box at the pivot fraction.
/// All lengths are reference pixels, y up.
struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// A fixed-size element whose pivot sits `position` from `anchor` of the parent (the
    /// pivot defaults to the anchor, so (1, 1) hangs the element from the top-right corner).
    static RectDef At(Vec2 anchor, Vec2 position, Vec2 size);
    static RectDef At(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
    /// Stretched over the parent, inset by left/bottom/right/top reference pixels.
    static RectDef Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
};

/// An element's laid-out frame: its rect relative to its own pivot (reference pixels, y up) and
/// the map from that frame to window pixels (origin top-left, y down). Scale and rotation of the
/// node and of every ancestor are in the map, applied about each pivot.
struct Frame {
    Rect rect;
    Affine toScreen;
};

/// The root frame of a canvas on a screen of width × height pixels: the canvas is 1080
/// reference pixels wide and as tall as the screen's aspect makes it (1920 at 9:16, 2340 at
/// 1080x2340), scaled by screenWidth / 1080; its origin is the screen's bottom-left corner.
Frame CanvasFrame(int screenWidth, int screenHeight);
/// Canvas scale: window pixels per reference pixel.
inline float CanvasScale(int screenWidth) {
    return screenWidth / kReferenceWidth;
}

/// The rect (in the parent frame, y up) that `def` gives inside `parent`.
Rect PlaceInParent(const Rect& parent, const RectDef& def);
/// A child's frame. `offset` (reference pixels) is the node's localPosition on top of the
/// anchored position; `rotationDeg` and `scale` are the node's and apply about the pivot.
Frame ChildFrame(const Frame& parent, const RectDef& def, Vec2 offset, float rotationDeg,
                 Vec2 scale);
/// A node under a canvas without a RectTransform: fills its parent's rect, moved, turned and
/// scaled by its node placement about the parent's pivot.
Frame PassThroughFrame(const Frame& parent, Vec2 offset, float rotationDeg, Vec2 scale);

/// The axis-aligned window-pixel bounds of `rect` mapped by `toScreen`.
render::RectF ScreenBounds(const Frame& frame);
render::RectF ScreenBounds(const Rect& rect, const Affine& toScreen);
/// Whether the window-pixel point falls inside the frame's rect (turned and scaled).
bool FrameContains(const Frame& frame, Vec2 screenPoint);
render::RectF Intersect(const render::RectF& a, const render::RectF& b);

/// How a local rect looks on screen: for drawing with an angle about its centre.
struct ScreenPose {
    /// Window pixels.
    Vec2 centre;
    float width = 0, height = 0;
    /// Degrees counter-clockwise as seen on screen.
    float angleDeg = 0;
    bool flipX = false, flipY = false;
    /// The unturned box, centred on `centre`.
    render::RectF box() const {
        return {centre.x - width / 2, centre.y - height / 2, width, height};
    }
};
ScreenPose PoseOf(const Rect& local, const Affine& toScreen);

/// The frame of `node` this moment, walking up to its canvas (or the screen when it has none).
Frame NodeFrame(const Node& node);

}  // namespace engine::ui
