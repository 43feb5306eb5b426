#include "game/simulation/liquid/metaball_liquid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/render_target.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"

MetaballLiquid::MetaballLiquid(Fluxel::Fluxel_Spawner* s, MetaballLiquidDef def)
    : spawner(s), def_(def), field_(def.field) {
    SetSortingLayer(def.sortingLayer);
    SetSortingOrder(def.sortingOrder);
}

MetaballLiquid::MetaballLiquid(const MetaballLiquid& other)
    : Behaviour(other),
      Drawable(other),
      spawner(other.spawner),
      def_(other.def_),
      field_(other.def_.field) {}

MetaballLiquid::~MetaballLiquid() = default;

void MetaballLiquid::SetDef(const MetaballLiquidDef& def) {
    def_ = def;
    field_.SetDef(def.field);
    SetSortingLayer(def.sortingLayer);
    SetSortingOrder(def.sortingOrder);
}

void MetaballLiquid::CollectDrops(const engine::render::Camera& camera,
                                  std::vector<MetaballDrop>& out) const {
    out.clear();
    if (!spawner) return;
    const float scale = def_.resolution;
    const float ppu = camera.pixelsPerUnit() * scale;
    for (MetaballParticleClass* drop : spawner->particles()) {
        if (!drop || !drop->Active()) continue;
        const engine::Node& n = drop->node();
        if (!n.activeInHierarchy()) continue;
        const engine::Vec3 p = n.position();
        const engine::Vec3 s = n.lossyScale();
        const engine::Vec2 screen = camera.WorldToScreen({p.x, p.y});
        MetaballDrop d;
        d.x = screen.x * scale;
        d.y = screen.y * scale;
        float radius = def_.dropRadius;
        if (auto* c = n.GetComponent<engine::physics::CircleCollider>()) radius = c->radius();
        d.radius = radius * std::max(std::fabs(s.x), std::fabs(s.y)) * ppu;
        if (drop->sr) d.color = drop->sr->tint();
        if (drop->rb && def_.stretchPerSpeed > 0) {
            const engine::Vec2 v = drop->rb->velocity();
            const float speed = v.Length();
            if (speed > 0.5f) {
                d.stretch = std::min(def_.maxStretch, 1 + def_.stretchPerSpeed * speed);
                d.dirX = v.x / speed;
                d.dirY = -v.y / speed;  // screen y runs down
            }
        }
        out.push_back(d);
    }
}

void MetaballLiquid::Draw(engine::render::RenderContext& ctx) {
    const float scale = def_.resolution;
    const int w = std::max(1, static_cast<int>(std::ceil(ctx.screenWidth() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(ctx.screenHeight() * scale)));
    if (!texture_ || texture_->width() != w || texture_->height() != h) {
        texture_ = std::make_unique<engine::render::StreamingTexture>(ctx.sdl(), w, h);
        texture_->SetSmooth(true);
        field_.Resize(w, h);
    }
    const FieldRect before = field_.painted();
    CollectDrops(ctx.camera(), drops_);
    const FieldRect box = field_.Render(drops_);
    // Upload only when something changed on the image (it was or is painted).
    if (!before.empty() || !box.empty()) texture_->Update(field_.pixels().data(), w * 4);
    if (box.empty()) return;
    const SDL_Rect src{box.x, box.y, box.w, box.h};
    const engine::render::RectF dst{box.x / scale, box.y / scale, box.w / scale, box.h / scale};
    ctx.DrawTexture(*texture_->texture(), dst, 0, {0.5f, 0.5f}, engine::Color::White(),
                    engine::render::Flip::None, &src);
}
