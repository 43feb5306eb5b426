/*
 * Works out where a sprite lies on the screen and hands it to the render context as a plain or
 * nine-slice draw. DrawSize turns the sprite's size and its node's scale into a pixel box and an
 * art request; AskArt and Draw share it, so art asked for ahead has the size the draw will want. A
 * texture set directly is used instead of the named art until SetArt drops it.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"

namespace engine::render {

Sprite::Sprite(SpriteDef def) : def_(std::move(def)) {
    sortingLayer_ = def_.sortingLayer;
    sortingOrder_ = def_.sortingOrder;
}

void Sprite::SetArt(std::string name) {
    def_.art = std::move(name);
    texture_.reset();
}

void Sprite::SetTexture(TextureHandle texture) {
    texture_ = std::move(texture);
}

void Sprite::SetFlip(bool x, bool y) {
    def_.flipX = x;
    def_.flipY = y;
}

Vec2 Sprite::ResolvedSize(TextureCache& cache) const {
    Vec2 native = texture_ ? Vec2{static_cast<float>(texture_->width()),
                                  static_cast<float>(texture_->height())}
                           : cache.NativeSize(def_.art);
    native = native * (1.0f / def_.pixelsPerUnit);
    Vec2 size = def_.size;
    if (size.x <= 0 && size.y <= 0) return native;
    // A side of 0 or less follows the other by the art's proportions: height 3 with art 200 by 100
    // gives width 6. Art without a size gives a square.
    if (size.x <= 0) size.x = native.y > 0 ? size.y * native.x / native.y : size.y;
    if (size.y <= 0) size.y = native.x > 0 ? size.x * native.y / native.x : size.x;
    return size;
}

bool Sprite::DrawSize(const Camera& camera, TextureCache& textures, Vec2& box, ArtAsk& ask) const {
    const Vec3 scale = node().lossyScale();
    const float ppu = camera.pixelsPerUnit();
    const Vec2 size = ResolvedSize(textures);
    // The sign of the scale is dropped here, as Draw treats a negative scale as mirroring.
    box = {size.x * std::fabs(scale.x) * ppu, size.y * std::fabs(scale.y) * ppu};  // screen px
    if (box.x < 0.01f || box.y < 0.01f) return false;
    ask.name = def_.art;
    if (!def_.nineSlice.empty()) {
        // Screen pixels per art pixel: the raster for nine slices is taken at the borders' scale.
        const float artScale =
            std::max(std::fabs(scale.x), std::fabs(scale.y)) * ppu / def_.pixelsPerUnit;
        // The request follows the scale and not the box, so stretching a panel through its size
        // needs no new raster: art 64 wide at an artScale of 1.5 asks for 96, however wide the box
        // is.
        const Vec2 native = textures.NativeSize(def_.art);
        ask.width = static_cast<int>(std::ceil(native.x * artScale));
        ask.height = static_cast<int>(std::ceil(native.y * artScale));
    } else {
        ask.width = static_cast<int>(std::ceil(box.x));
        ask.height = static_cast<int>(std::ceil(box.y));
    }
    return true;
}

void Sprite::AskArt(const Camera& camera, TextureCache& textures, ArtAsks& out) const {
    Vec2 box;
    ArtAsk ask;
    if (!texture_ && !def_.art.empty() && DrawSize(camera, textures, box, ask))
        out.push_back(std::move(ask));
}

void Sprite::Draw(RenderContext& ctx) {
    if (def_.color.a <= 0) return;
    const Node& n = node();
    const Vec3 scale = n.lossyScale();
    const float ppu = ctx.camera().pixelsPerUnit();
    Vec2 box;
    ArtAsk ask;
    if (!DrawSize(ctx.camera(), ctx.textures(), box, ask)) return;
    const float w = box.x, h = box.y;

    const bool nine = !def_.nineSlice.empty();
    TextureHandle tex = texture_;
    if (!tex) tex = ctx.textures().Get(ask.name, ask.width, ask.height);
    if (!tex) return;

    // Mirroring turns about the pivot, as a negative scale does.
    const bool fx = def_.flipX != (scale.x < 0);
    const bool fy = def_.flipY != (scale.y < 0);
    Vec2 pivot{def_.pivot.x, 1.0f - def_.pivot.y};  // from the top-left, y down
    // A pivot at 0.25 moves to 0.75, so the mirrored box falls on the other side of the node's
    // position.
    if (fx) pivot.x = 1.0f - pivot.x;
    if (fy) pivot.y = 1.0f - pivot.y;
    const Vec3 pos = n.position();
    const Vec2 at = ctx.camera().WorldToScreen({pos.x, pos.y});
    const RectF dst{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    const float angle = n.rotation();

    // A placeholder takes the plain path below and is stretched over the whole box.
    if (nine && !tex->placeholder()) {
        const Vec2 native = ctx.textures().NativeSize(def_.art);
        // Borders are given in art pixels, but the raster may have another size: a border of 10 on
        // art 64 wide, rastered at 128, covers 20 texture pixels.
        const float kx = native.x > 0 ? tex->width() / native.x : 1;  // texture px per art px
        const float ky = native.y > 0 ? tex->height() / native.y : 1;
        const Borders& b = def_.nineSlice;
        const float sx = std::fabs(scale.x) * ppu / def_.pixelsPerUnit;  // screen px per art px
        const float sy = std::fabs(scale.y) * ppu / def_.pixelsPerUnit;
        Borders src{b.left * kx, b.top * ky, b.right * kx, b.bottom * ky};
        // Screen borders depend on scale alone, so corners keep their size when the box is made
        // larger through def_.size.
        Borders dstB{b.left * sx, b.top * sy, b.right * sx, b.bottom * sy};
        if (fx) std::swap(src.left, src.right), std::swap(dstB.left, dstB.right);
        if (fy) std::swap(src.top, src.bottom), std::swap(dstB.top, dstB.bottom);
        // Nine slices mirror their layout only; the slices themselves are drawn unmirrored.
        ctx.DrawNineSlice(*tex, dst, src, dstB, def_.color, angle, pivot);
        return;
    }
    // Bit 1 mirrors x and bit 2 mirrors y, so both together give 3.
    const Flip flip = static_cast<Flip>((fx ? 1 : 0) | (fy ? 2 : 0));
    ctx.DrawTexture(*tex, dst, angle, pivot, def_.color, flip);
}

}  // namespace engine::render
