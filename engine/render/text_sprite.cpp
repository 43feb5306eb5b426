/*
 * Draws a text at its node. Draw works out the font size in screen pixels, gets a raster at the
 * nearest whole size and stretches it to the exact one. The alignment then decides which point of
 * the text falls on the node's position.
 */
#include "engine/render/text_sprite.h"

#include <cmath>

#include "engine/render/fonts.h"
#include "engine/render/render_context.h"
#include "engine/scene/node.h"

namespace engine::render {

TextSprite::TextSprite(TextSpriteDef def) : def_(std::move(def)) {
    sortingLayer_ = def_.sortingLayer;
    sortingOrder_ = def_.sortingOrder;
}

void TextSprite::SetAlignment(HAlign h, VAlign v) {
    def_.hAlign = h;
    def_.vAlign = v;
}

void TextSprite::Draw(RenderContext& ctx) {
    if (def_.text.empty() || def_.color.a <= 0) return;
    const Node& n = node();
    const Vec3 scale = n.lossyScale();
    const float sizePx = def_.size * std::fabs(scale.y) * ctx.camera().pixelsPerUnit();
    if (sizePx < 1) return;
    const int px = static_cast<int>(std::lround(sizePx));
    const TextImage img = ctx.texts().Get(def_.text, px, def_.bold, 0, def_.hAlign);
    if (!img.texture) return;
    // The raster is at whole pixel sizes; stretch it to the exact size so scale tweens are smooth.
    const float k = sizePx / px;
    // sizePx already holds the vertical scale, so the division swaps it for the horizontal one. A
    // zero vertical scale has returned above, as its size is under one pixel.
    const float w = img.texture->width() * k * std::fabs(scale.x) / std::fabs(scale.y);
    const float h = img.texture->height() * k;

    Vec2 pivot{0.5f, 0.5f};  // where the node sits on the text, from the top-left
    if (def_.hAlign == HAlign::Left) pivot.x = 0;
    if (def_.hAlign == HAlign::Right) pivot.x = 1;
    if (def_.vAlign == VAlign::Top) pivot.y = 0;
    if (def_.vAlign == VAlign::Bottom) pivot.y = 1;
    const Vec3 pos = n.position();
    const Vec2 at = ctx.camera().WorldToScreen({pos.x, pos.y});
    // Right-aligned text 100 pixels wide at x 300 starts at 200.
    const RectF dst{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    ctx.DrawTexture(*img.texture, dst, n.rotation(), pivot, def_.color);
}

}  // namespace engine::render
