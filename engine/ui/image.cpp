/*
 * Draws a UI picture or plain rectangle, choosing the route by sprite, fill method and border. The
 * frame's rect is first fitted to the sprite's aspect if asked, then a raster of the size needed
 * on screen is fetched from the texture cache. Radial fills go out as triangles, bordered art as a
 * nine-slice, and the rest as one textured quad or a plain fill. AskArt() and DrawUi() both get
 * their request from RasterAsk(), which must stay shared for art made ahead to match what drawing
 * asks for.
 */
#include "engine/ui/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// Draws triangles mapped by `toScreen`; no texture draws plain colour.
void DrawMesh(render::RenderContext& ctx, const std::vector<Vec2>& local,
              const std::vector<Vec2>& uv, const Affine& toScreen, const render::Texture* tex,
              Color color) {
    // `uv` must be as long as `local`, since both are read with the same index.
    if (local.empty()) return;
    SDL_Color c = render::ToSdl(color);
    std::vector<SDL_Vertex> v(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        Vec2 p = toScreen.Apply(local[i]);
        v[i].position = {p.x, p.y};
        v[i].color = c;
        v[i].tex_coord = {uv[i].x, uv[i].y};
    }
    ctx.DrawGeometry(tex, std::move(v));
}

void QuadMesh(const ImageQuad& q, std::vector<Vec2>& local, std::vector<Vec2>& uv) {
    const Rect& r = q.local;
    const render::RectF& u = q.uv;
    Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    // Local y runs up, texture rows down: the rect's bottom edge shows the uv's bottom row.
    Vec2 t[4] = {{u.x, u.y + u.h}, {u.x + u.w, u.y + u.h}, {u.x + u.w, u.y}, {u.x, u.y}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. UprightBox() relies on this
    // order.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        local.push_back(p[i]);
        uv.push_back(t[i]);
    }
}

// The screen box of a quad mesh (QuadMesh's corners) whose edges run along the screen's axes:
// drawn as a fill, the very rectangle the renderer makes of such a quad's triangles, which can be
// redrawn in part when little of it changes.
std::optional<render::RectF> UprightBox(const std::vector<Vec2>& quad, const Affine& toScreen) {
    const Vec2 p0 = toScreen.Apply(quad[0]), p1 = toScreen.Apply(quad[1]);
    // Corner 3 first appears at index 5, as the mesh lists corners 0, 1, 2, 0, 2, 3.
    const Vec2 p2 = toScreen.Apply(quad[2]), p3 = toScreen.Apply(quad[5]);
    // The first case has the bottom edge level on screen, the second has it turned a quarter. The
    // comparison is exact, so a box off by a rounding error is drawn as triangles instead.
    const bool upright = (p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p0.x) ||
                         (p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p0.y);
    if (!upright) return std::nullopt;
    // p0 and p2 are opposite corners, but which is the smaller depends on flips and turns, so min
    // and max sort them.
    const float x0 = std::min(p0.x, p2.x), y0 = std::min(p0.y, p2.y);
    return render::RectF{x0, y0, std::max(p0.x, p2.x) - x0, std::max(p0.y, p2.y) - y0};
}

render::Flip FlipOf(const ScreenPose& pose) {
    // One bit for each axis: a picture mirrored both ways gives 1 | 2 = 3.
    int f = (pose.flipX ? 1 : 0) | (pose.flipY ? 2 : 0);
    return static_cast<render::Flip>(f);
}

}  // namespace

Image::Image(ImageDef def)
    : sprite_(std::move(def.sprite)),
      preserveAspect_(def.preserveAspect),
      fillMethod_(def.fillMethod),
      fillOrigin_(def.fillOrigin),
      fillAmount_(std::clamp(def.fillAmount, 0.0f, 1.0f)),
      fillClockwise_(def.fillClockwise),
      border_(def.border) {
    color_ = def.color;
    raycastTarget_ = def.raycastTarget;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Vec2 Image::nativeSize() const {
    if (sprite_.empty()) return {};
    return engine().ui().ArtSize(sprite_);
}

void Image::SetNativeSize() {
    Vec2 size = nativeSize();
    if (size.x <= 0 || size.y <= 0) return;
    auto* rt = node().GetComponent<RectTransform>();
    if (!rt) rt = node().AddComponent<RectTransform>();
    // sizeDelta adds to the anchor box, so the native size holds for stretched anchors too.
    Rect parent = node().parent() ? NodeFrame(*node().parent()).rect : Rect{};
    // The anchor box is the part of the parent the anchors span. With anchors 0 to 1 in a parent
    // 400 wide, a sprite 300 wide gets a sizeDelta of 300 - 400 = -100. Without a parent the box
    // is zero and sizeDelta is the native size itself.
    Vec2 box{(rt->anchorMax().x - rt->anchorMin().x) * parent.w,
             (rt->anchorMax().y - rt->anchorMin().y) * parent.h};
    rt->SetSizeDelta({size.x - box.x, size.y - box.y});
}

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect_ || sprite_.empty()) return rect;
    // The rect is measured from the pivot, so its left edge lies at -pivot * width: x = -50 and w
    // = 200 give 0.25. A side of zero length would divide by zero and takes the middle instead.
    Vec2 pivot{rect.w != 0 ? -rect.x / rect.w : 0.5f, rect.h != 0 ? -rect.y / rect.h : 0.5f};
    return AspectFit(rect, nativeSize(), pivot);
}

ImageQuad Image::VisibleQuad(const Rect& rect) const {
    Rect r = DrawRect(rect);
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical)
        return LinearFill(r, fillMethod_, fillOrigin_, fillAmount_);
    // The whole rect with the whole picture. DrawUi() handles radial fills before it gets here.
    return {r, {0, 0, 1, 1}};
}

render::ArtAsk Image::RasterAsk(const Rect& rect, const Affine& toScreen) const {
    // The whole picture's size, so a running fill never asks for a new raster. Sliced art
    // keeps its own shape at the screen's scale: its corners are drawn 1:1, never squashed
    // into a raster of the element's shape and stretched back.
    const ScreenPose whole = PoseOf(rect, toScreen);
    const bool sliced = fillMethod_ == FillMethod::None && !border_.empty();
    const Vec2 size = sliced ? SliceRasterSize(nativeSize(), rect, whole.width, whole.height)
                             : Vec2{whole.width, whole.height};
    // Rounded up so the raster is not smaller than the size worked out, and at least one pixel:
    // 120.2 becomes 121, and 0.3 becomes 1.
    return {sprite_, std::max(1, static_cast<int>(std::ceil(size.x))),
            std::max(1, static_cast<int>(std::ceil(size.y)))};
}

void Image::AskArt(const Frame& frame, render::ArtAsks& out) const {
    const Rect r = DrawRect(frame.rect);
    // Colour is not looked at, so a fully transparent image still asks for its art, ready for when
    // it fades in.
    if (sprite_.empty() || r.w <= 0 || r.h <= 0) return;
    out.push_back(RasterAsk(r, frame.toScreen));
}

void Image::DrawUi(const UiDrawContext& dc) {
    if (color_.a <= 0) return;
    const Color color = DrawColor(dc);
    const Frame& f = dc.frame;
    Rect r = DrawRect(f.rect);
    if (r.w <= 0 || r.h <= 0) return;
    render::RenderContext& ctx = dc.ctx;

    ScreenPose whole = PoseOf(r, f.toScreen);
    render::TextureHandle tex;
    if (!sprite_.empty()) {
        const render::ArtAsk ask = RasterAsk(r, f.toScreen);
        tex = ctx.textures().Get(ask.name, ask.width, ask.height);
        // A sprite without a usable texture draws nothing; going on with a null `tex` would paint
        // a plain rectangle in its place.
        if (!tex || !*tex) return;
    }

    if (fillMethod_ == FillMethod::Radial360) {
        ImageMesh m = RadialFill(r, fillOrigin_, fillAmount_, fillClockwise_);
        DrawMesh(ctx, m.local, m.uv, f.toScreen, tex.get(), color);
        return;
    }
    if (tex && fillMethod_ == FillMethod::None && !border_.empty()) {
        Vec2 native = nativeSize();
        // Borders are given in the sprite's native pixels and scaled twice. For the source they
        // follow the raster: a border of 20 on art 100 wide, rastered at 200, cuts at 40. For the
        // target they follow the element: a rect 300 wide shown over 150 pixels draws that border
        // 10 wide.
        float kx = native.x > 0 ? tex->width() / native.x : 1;
        float ky = native.y > 0 ? tex->height() / native.y : 1;
        float sx = r.w > 0 ? whole.width / r.w : 1, sy = r.h > 0 ? whole.height / r.h : 1;
        render::Borders src{border_.left * kx, border_.top * ky, border_.right * kx,
                            border_.bottom * ky};
        render::Borders dst{border_.left * sx, border_.top * sy, border_.right * sx,
                            border_.bottom * sy};
        ctx.DrawNineSlice(*tex, whole.box(), src, dst, color);
        return;
    }
    // Takes the frame's rect rather than `r`, because VisibleQuad() does the aspect fit itself.
    ImageQuad q = VisibleQuad(f.rect);
    // A fill that leaves no visible area ends here.
    if (q.local.w <= 0 || q.local.h <= 0) return;
    if (!tex) {
        std::vector<Vec2> local, uv;
        QuadMesh(q, local, uv);
        if (const auto rect = UprightBox(local, f.toScreen)) {
            ctx.FillRect(*rect, color);
            return;
        }
        DrawMesh(ctx, local, uv, f.toScreen, nullptr, color);
        return;
    }
    // The pose is that of the visible part, while the raster was made for the whole picture. `src`
    // cuts the matching part out of it, so a running fill uncovers the picture instead of
    // squeezing it.
    ScreenPose pose = PoseOf(q.local, f.toScreen);
    SDL_Rect src = SourcePixels(q.uv, tex->width(), tex->height());
    if (src.w <= 0 || src.h <= 0) return;
    ctx.DrawTexture(*tex, pose.box(), pose.angleDeg, {0.5f, 0.5f}, color, FlipOf(pose), &src);
}

}  // namespace engine::ui
