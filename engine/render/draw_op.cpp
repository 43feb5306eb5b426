/*
 * Answers what a caller must know to compare frames and redraw only part of one. SameAs and
 * Reusable decide whether an op matches one from the last frame, Bounds gives the area a changed
 * op dirties, ExactWhenCut tells whether a clip may slice it, and CoversFrame lets the clear be
 * skipped. Doubtful cases count as different or not cuttable, which costs a redraw rather than
 * wrong pixels.
 */
#include "engine/render/draw_op.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render {

namespace {

// Bitwise, so 0.0 and -0.0 count as different; that only costs a redraw.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameClip(const DrawOp& a, const DrawOp& b) {
    return a.hasClip == b.hasClip && (!a.hasClip || SameBits(a.clip, b.clip));
}

}  // namespace

bool DrawOp::SameAs(const DrawOp& o) const {
    if (kind != o.kind || blend != o.blend || !SameBits(color, o.color) || !SameClip(*this, o))
        return false;
    // The textures are told apart by serial; the pointers are compared only for being null or not.
    if ((texture == nullptr) != (o.texture == nullptr) || serial != o.serial) return false;
    switch (kind) {
        case Kind::Fill:
            return SameBits(dst, o.dst);
        case Kind::Copy:
            return SameBits(dst, o.dst) && hasSrc == o.hasSrc &&
                   (!hasSrc || SameBits(src, o.src)) && angle == o.angle &&
                   SameBits(centre, o.centre) && flip == o.flip;
        case Kind::Geometry:
            return vertices.size() == o.vertices.size() &&
                   (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                                    vertices.size() * sizeof(SDL_Vertex)) == 0);
    }
    return false;
}

// A fill or untextured geometry passes, its pixels being all in the op; a copy that lost its
// texture does not.
bool DrawOp::Reusable() const {
    if (kind == Kind::Copy && !texture) return false;
    return !texture || (held && texture->sdl() && texture->fixedPixels());
}

bool DrawOp::CoversFrame(int width, int height) const {
    if (kind != Kind::Copy || blend != SDL_BLENDMODE_NONE || hasClip || angle != 0 ||
        flip != SDL_FLIP_NONE || !texture || !opaque || color.a != 255)
        return false;
    // The software renderer places copies at whole pixels, cutting toward zero.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    // With a 540 pixel wide frame, dst.x -0.5 and dst.w 540.9 cut to 0 and 540, which still covers
    // it.
    return x <= 0 && y <= 0 && x + static_cast<int>(dst.w) >= width &&
           y + static_cast<int>(dst.h) >= height;
}

SDL_Rect DrawOp::Bounds() const {
    float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    float margin = 1;
    if (kind == Kind::Geometry) {
        // Starts inside out so the first vertex sets all four edges; with no vertices it stays so
        // and the result is empty.
        x0 = y0 = 1e9f, x1 = y1 = -1e9f;
        for (const SDL_Vertex& v : vertices) {
            x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        }
    } else if (kind == Kind::Copy && (angle != 0 || flip != SDL_FLIP_NONE)) {
        // The turned rectangle's corners, as the turned copies are laid out.
        const double rad = angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
        const double cx = dst.x + centre.x, cy = dst.y + centre.y;
        x0 = y0 = 1e9f, x1 = y1 = -1e9f;
        for (auto [px, py] : {std::pair<double, double>{dst.x, dst.y},
                              {dst.x + dst.w, dst.y},
                              {dst.x, dst.y + dst.h},
                              {dst.x + dst.w, dst.y + dst.h}}) {
            // With y down, this rotation turns clockwise for positive angles. A flip alone has
            // angle 0 and leaves the corners where they were.
            const float x = static_cast<float>(cx + (px - cx) * cs - (py - cy) * sn);
            const float y = static_cast<float>(cy + (px - cx) * sn + (py - cy) * cs);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        margin = 3;
    }
    // Written as negated tests so that a NaN edge also gives an empty rectangle.
    if (!(x1 > x0) || !(y1 > y0)) return {0, 0, 0, 0};
    const auto lo = [margin](float v) { return static_cast<int>(std::floor(v - margin)); };
    const auto hi = [margin](float v) { return static_cast<int>(std::ceil(v + margin)); };
    // Rounded outward: edges 10.2 and 20.5 with margin 1 give 9 to 22, a width of 13.
    SDL_Rect r{lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
    if (hasClip) {
        SDL_Rect cut;
        if (!SDL_IntersectRect(&r, &clip, &cut)) return {0, 0, 0, 0};
        r = cut;
    }
    return r;
}

bool DrawOp::ExactWhenCut() const {
    if (kind == Kind::Fill) return true;
    if (kind == Kind::Geometry || angle != 0 || flip != SDL_FLIP_NONE || !texture) return false;
    const int w = hasSrc ? src.w : texture->width(), h = hasSrc ? src.h : texture->height();
    // One texture pixel per screen pixel, so a cut cannot shift the sampling. A dst.w of 64.7
    // counts as 64, as the renderer cuts it.
    return w == static_cast<int>(dst.w) && h == static_cast<int>(dst.h);
}

}  // namespace engine::render
