#include "game/simulation/fill_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"

FillSprite::FillSprite(std::string art, engine::Vec2 size, int sortingLayer, int sortingOrder)
    : art_(std::move(art)), size_(size) {
    sortingLayer_ = sortingLayer;
    sortingOrder_ = sortingOrder;
}

void FillSprite::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void FillSprite::Draw(engine::render::RenderContext& ctx) {
    if (fillAmount_ <= 0 || color_.a <= 0) return;
    const engine::Vec3 scale = node().lossyScale();
    const float ppu = ctx.camera().pixelsPerUnit();
    const float w = size_.x * std::fabs(scale.x) * ppu;  // screen pixels
    const float h = size_.y * std::fabs(scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    auto tex =
        ctx.textures().Get(art_, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    if (!tex) return;

    // Only the bottom part shows; it keeps its place, so the picture drains from the top.
    const float visible = h * fillAmount_;
    const engine::Vec3 pos = node().position();
    const engine::Vec2 at = ctx.camera().WorldToScreen({pos.x, pos.y});
    const engine::render::RectF dst{at.x - w / 2, at.y + h / 2 - visible, w, visible};
    const int texH = tex->height();
    const int srcTop = static_cast<int>(std::floor(texH * (1 - fillAmount_)));
    const SDL_Rect src{0, srcTop, tex->width(), texH - srcTop};
    // Turns about the full picture's centre, expressed as a fraction of the visible part.
    const engine::Vec2 pivot{0.5f, (h / 2 - (h - visible)) / visible};
    ctx.DrawTexture(*tex, dst, node().rotation(), pivot, color_, engine::render::Flip::None, &src);
}
