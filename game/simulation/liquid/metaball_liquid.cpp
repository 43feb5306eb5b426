#include "game/simulation/liquid/metaball_liquid.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/parallel_jobs.h"
#include "engine/physics/body.h"
#include "engine/render/render_context.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "game/simulation/liquid/cup_walls.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_texture.h"
#include "game/simulation/liquid/metaball_particle.h"

MetaballLiquid::MetaballLiquid(Fluxel::Fluxel_Spawner* s, MetaballLiquidDef def) : spawner(s) {
    SetDef(def);
}

MetaballLiquid::MetaballLiquid(const MetaballLiquid& other)
    : Behaviour(other),
      Drawable(other),
      spawner(other.spawner),
      def_(other.def_),
      field_(other.field_.def()) {}

MetaballLiquid::~MetaballLiquid() = default;

void MetaballLiquid::SetDef(const MetaballLiquidDef& def) {
    def_ = def;
    paintedDrops_.clear();
    def_.fieldStep = std::max(1, def.fieldStep);
    MetaballFieldDef field = def.field;
    field.upscale = def_.fieldStep;
    field_.SetDef(field);
    SetSortingLayer(def.sortingLayer);
    SetSortingOrder(def.sortingOrder);
}

void MetaballLiquid::CollectDrops(const engine::render::Camera& camera,
                                  std::vector<MetaballDrop>& out) const {
    out.clear();
    if (!spawner) return;
    const float scale = 1.0f / static_cast<float>(def_.fieldStep);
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
        // The drawn size, not the body's: the body is smaller so the drops can flow past
        // each other.
        d.radius = def_.dropRadius * std::max(std::fabs(s.x), std::fabs(s.y)) * ppu;
        if (drop->sr) d.color = drop->sr->tint();
        if (drop->rb && def_.stretchPerSpeed > 0) {
            const engine::Vec2 v = drop->rb->velocity();
            const float speed = v.Length();
            if (speed > 0.5f) {
                const engine::Vec2 dir{v.x / speed, v.y / speed};
                d.stretch = std::min(def_.maxStretch, 1 + def_.stretchPerSpeed * speed);
                // In the glass the drawn-out drop's whole reach stays off the wall, or a shaken
                // drink is smeared across it: near the glass a drop is drawn round.
                const float reach =
                    def_.dropRadius * def_.field.reach * std::max(std::fabs(s.x), std::fabs(s.y));
                const float room = CupWallDistance(spawner->cupInside, {p.x, p.y}, dir);
                if (reach > 0) d.stretch = std::min(d.stretch, std::max(1.0f, room / reach));
                d.dirX = dir.x;
                d.dirY = -dir.y;  // screen y runs down
            }
        }
        out.push_back(d);
    }
}

void MetaballLiquid::Draw(engine::render::RenderContext& ctx) {
    const int step = def_.fieldStep;
    const int fieldWidth = (ctx.screenWidth() + step - 1) / step;
    const int fieldHeight = (ctx.screenHeight() + step - 1) / step;
    const float depthRange = def_.depthRangeOfScreen * static_cast<float>(ctx.screenHeight());
    if (fieldWidth != field_.width() || fieldHeight != field_.height() ||
        field_.def().depthRange != depthRange) {
        field_.SetBounds(fieldWidth, fieldHeight);
        MetaballFieldDef field = field_.def();
        field.depthRange = depthRange;
        field_.SetDef(field);
        paintedDrops_.clear();
    }
    CollectDrops(ctx.camera(), drops_);
    // A big liquid is painted on a few threads of its own, started when it first grows big.
    constexpr size_t kDropsForThreads = 100;
    if (!jobs_ && drops_.size() >= kDropsForThreads && engine::ParallelJobs::DefaultThreads() > 0)
        jobs_ = std::make_unique<engine::ParallelJobs>(engine::ParallelJobs::DefaultThreads());
    // A pile at rest gives the same drops as the last frame, whose image still stands in the
    // texture: it is drawn again as it is.
    const bool unchanged = texture_ && !paintedDrops_.empty() && drops_ == paintedDrops_;
    if (!unchanged) {
        paintedDrops_.clear();
        // The threads help an idle machine and hold a busy one back: the painting's own time
        // decides between them, now and then afresh. The image is the same either way.
        const bool timed = jobs_ != nullptr;
        field_.SetJobs(timed && threadsOrNot_.Second() ? jobs_.get() : nullptr);
        const auto start = std::chrono::steady_clock::now();
        if (field_.Render(drops_).empty()) return;
        // The image is painted straight into the texture and drawn pixel for pixel: nothing is
        // copied, scaled or smoothed.
        const int iw = field_.imageWidth(), ih = field_.imageHeight();
        constexpr int kSizeStep = 64;  // the texture grows in steps, pixels
        auto stepUp = [](int v) { return (v + kSizeStep - 1) / kSizeStep * kSizeStep; };
        if (!texture_ || texture_->width() < iw || texture_->height() < ih) {
            const int w = std::max(stepUp(iw), texture_ ? texture_->width() : 0);
            const int h = std::max(stepUp(ih), texture_ ? texture_->height() : 0);
            texture_ = std::make_unique<LiquidTexture>(ctx.sdl(), w, h);
        }
        int pitch = 0;
        uint32_t* pixels = texture_->Lock(iw, ih, pitch);
        if (!pixels) return;
        field_.Paint(pixels, pitch);
        texture_->Unlock();
        if (timed)
            threadsOrNot_.Took(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        paintedDrops_ = drops_;
    }

    // Only the tiles that hold liquid: the rest of the box is empty and its pixels are stale.
    // Wholly opaque tiles are copied without blending, which costs a fraction.
    const FieldRect box = field_.painted();
    SDL_Texture* sdl = texture_->texture()->sdl();
    for (const FieldTile& tile : field_.tiles()) {
        if (sdl)
            SDL_SetTextureBlendMode(sdl, tile.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{tile.x, tile.y, tile.w, tile.h};
        const engine::render::RectF dst{static_cast<float>(box.x * step + tile.x),
                                        static_cast<float>(box.y * step + tile.y),
                                        static_cast<float>(tile.w), static_cast<float>(tile.h)};
        ctx.DrawTexture(*texture_->texture(), dst, 0, {0.5f, 0.5f}, engine::Color::White(),
                        engine::render::Flip::None, &src);
    }
    if (sdl) SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
}
