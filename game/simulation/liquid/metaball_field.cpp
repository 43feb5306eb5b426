#include "game/simulation/liquid/metaball_field.h"

#include <algorithm>
#include <cmath>

#include "engine/render/types.h"

namespace {
// Beyond this distance from the threshold the field is plainly inside or outside, so the
// slope (and the antialias) is only worked out in a band around the edge.
constexpr float kEdgeBand = 0.3f;
}  // namespace

void MetaballField::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
    painted_ = {};
}

void MetaballField::ClearPainted() {
    if (painted_.empty()) return;
    for (int y = painted_.y; y < painted_.y + painted_.h; ++y)
        std::fill_n(pixels_.begin() + static_cast<long>(y) * width_ + painted_.x, painted_.w, 0u);
    painted_ = {};
}

FieldRect MetaballField::Render(const std::vector<MetaballDrop>& drops) {
    ClearPainted();
    if (drops.empty() || width_ == 0 || height_ == 0) return painted_;

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const MetaballDrop& d : drops) {
        const float reach = d.radius * def_.reach * std::max(1.0f, d.stretch);
        minX = std::min(minX, d.x - reach);
        minY = std::min(minY, d.y - reach);
        maxX = std::max(maxX, d.x + reach);
        maxY = std::max(maxY, d.y + reach);
    }
    // One spare pixel all round, so the slope at the box's border reads zeros outside.
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, height_);
    const FieldRect box{x0, y0, x1 - x0, y1 - y0};
    if (box.empty()) return painted_;

    cells_.assign(static_cast<size_t>(box.w) * box.h, Cell{0, 0, 0, 0, 0});
    for (const MetaballDrop& d : drops) {
        if (d.stretch > 1.01f)
            SplatStretched(d, box);
        else
            Splat(d, box);
    }
    Resolve(box);
    painted_ = box;
    return painted_;
}

void MetaballField::Splat(const MetaballDrop& d, const FieldRect& box) {
    const float reach = d.radius * def_.reach;
    if (reach <= 0) return;
    const float r2 = reach * reach;
    const float inv = 1.0f / r2;
    const int ya = std::max(box.y, static_cast<int>(std::floor(d.y - reach)));
    const int yb = std::min(box.y + box.h - 1, static_cast<int>(std::ceil(d.y + reach)));
    const float cr = d.color.r, cg = d.color.g, cb = d.color.b;
    for (int y = ya; y <= yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f - d.y;
        const float dy2 = py * py;
        if (dy2 >= r2) continue;
        const float span = std::sqrt(r2 - dy2);
        const int xa = std::max(box.x, static_cast<int>(std::ceil(d.x - span - 0.5f)));
        const int xb = std::min(box.x + box.w - 1, static_cast<int>(std::floor(d.x + span - 0.5f)));
        Cell* row = cells_.data() + static_cast<size_t>(y - box.y) * box.w - box.x;
        for (int x = xa; x <= xb; ++x) {
            const float px = static_cast<float>(x) + 0.5f - d.x;
            float k = std::max(0.0f, 1.0f - (px * px + dy2) * inv);
            k *= k;
            const float w = k * k;
            Cell& c = row[x];
            c.f += k;
            c.w += w;
            c.r += w * cr;
            c.g += w * cg;
            c.b += w * cb;
        }
    }
}

void MetaballField::SplatStretched(const MetaballDrop& d, const FieldRect& box) {
    // An ellipse: drawn out by `stretch` along the motion and thinned across it, so a moving
    // drop keeps about its area.
    const float reach = d.radius * def_.reach;
    if (reach <= 0) return;
    const float along = reach * d.stretch;
    const float across = reach / std::sqrt(d.stretch);
    const float ux = d.dirX, uy = d.dirY;
    const float ia = 1.0f / along, ib = 1.0f / across;
    const float hx = std::sqrt(along * ux * along * ux + across * uy * across * uy);
    const float hy = std::sqrt(along * uy * along * uy + across * ux * across * ux);
    const int ya = std::max(box.y, static_cast<int>(std::floor(d.y - hy)));
    const int yb = std::min(box.y + box.h - 1, static_cast<int>(std::ceil(d.y + hy)));
    const int xa = std::max(box.x, static_cast<int>(std::floor(d.x - hx)));
    const int xb = std::min(box.x + box.w - 1, static_cast<int>(std::ceil(d.x + hx)));
    const float cr = d.color.r, cg = d.color.g, cb = d.color.b;
    for (int y = ya; y <= yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f - d.y;
        Cell* row = cells_.data() + static_cast<size_t>(y - box.y) * box.w - box.x;
        for (int x = xa; x <= xb; ++x) {
            const float px = static_cast<float>(x) + 0.5f - d.x;
            const float p = (px * ux + py * uy) * ia;
            const float q = (py * ux - px * uy) * ib;
            const float qq = p * p + q * q;
            if (qq >= 1) continue;
            float k = 1.0f - qq;
            k *= k;
            const float w = k * k;
            Cell& c = row[x];
            c.f += k;
            c.w += w;
            c.r += w * cr;
            c.g += w * cg;
            c.b += w * cb;
        }
    }
}

void MetaballField::Resolve(const FieldRect& box) {
    const float t = def_.threshold;
    const float opacity = std::clamp(def_.opacity, 0.0f, 1.0f);
    auto fieldAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= box.w || y >= box.h) return 0.0f;
        return cells_[static_cast<size_t>(y) * box.w + x].f;
    };
    for (int y = 0; y < box.h; ++y) {
        uint32_t* out = pixels_.data() + static_cast<size_t>(box.y + y) * width_ + box.x;
        const Cell* row = cells_.data() + static_cast<size_t>(y) * box.w;
        for (int x = 0; x < box.w; ++x) {
            const Cell& c = row[x];
            if (c.f <= 0 || c.w <= 0) continue;  // stays transparent
            const float diff = c.f - t;
            if (diff < -kEdgeBand) {
                // Outside but near: keep the colour under zero alpha, so smooth scaling of
                // the image does not darken the edge with black.
                const float iw = 1.0f / c.w;
                out[x] = engine::render::PackRgba({c.r * iw, c.g * iw, c.b * iw, 0});
                continue;
            }
            float inside = 1e9f;  // distance inside the edge, pixels
            float upper = 0;      // 1 where the edge faces straight up (the surface)
            if (diff < kEdgeBand) {
                const float gx = 0.5f * (fieldAt(x + 1, y) - fieldAt(x - 1, y));
                const float gy = 0.5f * (fieldAt(x, y + 1) - fieldAt(x, y - 1));
                const float slope = std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
                inside = diff / slope;
                upper = std::max(0.0f, gy / slope);  // the field grows downwards into the body
            }
            const float alpha = std::clamp(inside / std::max(def_.edgeWidth, 0.05f) + 0.5f, 0.0f, 1.0f);
            const float iw = 1.0f / c.w;
            float r = c.r * iw, g = c.g * iw, b = c.b * iw;
            if (def_.rimWidth > 0 && inside < def_.rimWidth && upper > 0) {
                const float light = def_.rimLight * upper * upper *
                                    (1.0f - std::max(0.0f, inside) / def_.rimWidth);
                r += (1 - r) * light;
                g += (1 - g) * light;
                b += (1 - b) * light;
            }
            out[x] = engine::render::PackRgba({r, g, b, alpha * opacity});
        }
    }
}
