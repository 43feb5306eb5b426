/*
 * Registers a draw callback with the renderer while enabled and removes it on disable or
 * destruction. The callback captures this component, so it must be gone before the component is.
 * It reads tint and transform on each draw, so changes need no new registration.
 */
#include "game/screens/overlay_sprite.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"

OverlaySprite::~OverlaySprite() {
    Unhook();
}

void OverlaySprite::OnEnable() {
    engine::render::Renderer* r = engine().renderer();
    // A nonzero id means already hooked; a second overlay would draw the picture twice.
    if (!r || overlayId_) return;
    hookedOn_ = r;
    overlayId_ = r->AddOverlay(
        [this](engine::render::RenderContext& ctx) {
            if (color_.a <= 0 || art_.empty()) return;
            const engine::Node& n = node();
            const engine::Vec3 scale = n.lossyScale();
            const float ppu = ctx.camera().pixelsPerUnit();
            // Size 0.5 at scale 2 and 100 pixels per unit gives 100 pixels. fabs keeps a mirrored
            // node's size positive.
            const float w = size_.x * std::fabs(scale.x) * ppu;  // screen pixels
            const float h = size_.y * std::fabs(scale.y) * ppu;
            if (w < 0.5f || h < 0.5f) return;
            // Rounded up, so 40.2 pixels asks for a 41-pixel texture.
            auto tex = ctx.textures().Get(art_, static_cast<int>(std::ceil(w)),
                                          static_cast<int>(std::ceil(h)));
            if (!tex) return;
            const engine::Vec3 p = n.position();
            const engine::Vec2 at = ctx.camera().WorldToScreen({p.x, p.y});
            ctx.DrawTexture(*tex, {at.x - w / 2, at.y - h / 2, w, h}, n.rotation(), {0.5f, 0.5f},
                            color_);
        },
        kOverlayOrder);
}

void OverlaySprite::OnDisable() {
    Unhook();
}

void OverlaySprite::Unhook() {
    // The scene (and so this component) goes before the renderer, so the pointer is good here.
    if (overlayId_ && hookedOn_) hookedOn_->RemoveOverlay(overlayId_);
    overlayId_ = 0;
    hookedOn_ = nullptr;
}
