/*
 * Computes where a picture goes inside a rect and which part of its texture shows there. AspectFit
 * shrinks the rect, LinearFill cuts it to one quad, and RadialFill builds a triangle list instead.
 * SliceRasterSize and SourcePixels turn the results' sizes and fractions into pixel sizes. The
 * functions share no state; local rects run y up while texture fractions run y down, so the fills
 * flip the vertical axis.
 */
#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// A 200x100 rect with square art keeps its height and becomes 100 wide; pivot.x 0.5 then shifts it
// right by 50, half the spare width. An empty rect or unknown art size returns the rect unchanged,
// which also avoids dividing by zero.
Rect AspectFit(const Rect& rect, Vec2 nativeSize, Vec2 pivot) {
    if (nativeSize.x <= 0 || nativeSize.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    float want = nativeSize.x / nativeSize.y;
    Rect r = rect;
    if (rect.w / rect.h > want) {
        r.w = rect.h * want;
        r.x += (rect.w - r.w) * pivot.x;
    } else {
        r.h = rect.w / want;
        r.y += (rect.h - r.h) * pivot.y;
    }
    return r;
}

// Cuts the rect and the uv by the same fraction, so the art is cropped rather than squashed. With
// amount 0.25 from the Right, a 200-wide rect keeps its last 50 units and shows uv.x 0.75 to 1.
ImageQuad LinearFill(const Rect& rect, FillMethod method, FillOrigin origin, float amount) {
    ImageQuad q{rect, {0, 0, 1, 1}};
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (method == FillMethod::Horizontal) {
        q.local.w = rect.w * t;
        q.uv.w = t;
        if (origin == FillOrigin::Right) {
            q.local.x = rect.xMax() - q.local.w;
            q.uv.x = 1 - t;
        }
    } else if (method == FillMethod::Vertical) {
        q.local.h = rect.h * t;
        q.uv.h = t;
        if (origin == FillOrigin::Top) {
            q.local.y = rect.yMax() - q.local.h;  // the top part of the picture
        } else {
            q.uv.y = 1 - t;  // texture rows run top-down: the bottom part is the last rows
        }
    }
    return q;
}

ImageMesh RadialFill(const Rect& rect, FillOrigin origin, float amount, bool clockwise) {
    ImageMesh mesh;
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0 || rect.w <= 0 || rect.h <= 0) return mesh;
    constexpr float kPi = 3.14159265358979f;
    float start = origin == FillOrigin::Right  ? 0
                  : origin == FillOrigin::Top  ? kPi / 2
                  : origin == FillOrigin::Left ? kPi
                                               : -kPi / 2;
    float sweep = t * 2 * kPi * (clockwise ? -1.0f : 1.0f);  // clockwise: the angle falls
    float end = start + sweep;
    Vec2 c = rect.centre();
    float hw = rect.w / 2, hh = rect.h / 2;

    // The fan needs a vertex at each rect corner the sweep passes; without them an edge would cut
    // straight across the corner.
    std::vector<float> angles{start};
    float corner = std::atan2(hh, hw);
    float lo = std::min(start, end), hi = std::max(start, end);
    // Each corner angle is tried in several turns because the sweep may run past ±pi. The strict
    // comparison skips a corner that coincides with either end.
    for (float base : {corner, kPi - corner, -kPi + corner, -corner})
        for (int n = -2; n <= 2; ++n) {
            float a = base + n * 2 * kPi;
            if (a > lo && a < hi) angles.push_back(a);
        }
    angles.push_back(end);
    // The first and last angles stay put; the corners between them are put in sweep order so
    // neighbouring pairs form the triangles.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float x, float y) { return clockwise ? x > y : x < y; });

    // Walks from the centre along the angle to whichever side is hit first. The huge distance
    // stands in when the ray is parallel to a pair of sides.
    auto edgePoint = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        float d = std::min(tx, ty);
        return Vec2{c.x + dx * d, c.y + dy * d};
    };
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - rect.x) / rect.w, 1 - (p.y - rect.y) / rect.h}; };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = edgePoint(angles[i]), p1 = edgePoint(angles[i + 1]);
        for (Vec2 p : {c, p0, p1}) {
            mesh.local.push_back(p);
            mesh.uv.push_back(uvOf(p));
        }
    }
    return mesh;
}

Vec2 SliceRasterSize(Vec2 nativeSize, const Rect& rect, float screenWidth, float screenHeight) {
    if (nativeSize.x <= 0 || nativeSize.y <= 0 || rect.w <= 0 || rect.h <= 0)
        return {screenWidth, screenHeight};
    return {nativeSize.x * screenWidth / rect.w, nativeSize.y * screenHeight / rect.h};
}

// Rounds both edges and takes the difference, so parts sharing a uv edge meet on one pixel: halves
// of a 5-pixel width become 0..3 and 3..5.
SDL_Rect SourcePixels(const render::RectF& uv, int tw, int th) {
    int x0 = static_cast<int>(std::lround(uv.x * tw));
    int y0 = static_cast<int>(std::lround(uv.y * th));
    int x1 = static_cast<int>(std::lround((uv.x + uv.w) * tw));
    int y1 = static_cast<int>(std::lround((uv.y + uv.h) * th));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace engine::ui
