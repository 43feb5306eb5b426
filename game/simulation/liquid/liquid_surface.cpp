#include "game/simulation/liquid/liquid_surface.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"

namespace {
// Metres per second downwards.
constexpr float kFalling = 2.0f;
}  // namespace

std::vector<std::optional<float>> LiquidSurface(const Fluxel::Fluxel_Spawner& spawner,
                                                const CupInside& inside, int columns,
                                                std::optional<engine::Vec2> gravity) {
    std::vector<std::optional<float>> tops(static_cast<size_t>(std::max(columns, 0)));
    if (!inside.cup || tops.empty()) return tops;
    const engine::Vec3 origin = inside.cup->position();
    const float scale = std::fabs(inside.cup->lossyScale().x);
    if (scale <= 0) return tops;
    float angle = -inside.cup->rotation() * engine::kDegToRad;
    if (gravity && gravity->Length() > 1e-3f) angle = -std::atan2(gravity->x, -gravity->y);
    const float c = std::cos(angle), s = std::sin(angle);
    const float halfWidth = inside.halfWidthTop;
    for (const MetaballParticleClass* drop : spawner.particles()) {
        if (!drop || !drop->Active()) continue;
        // A drop still falling in the stream is not the surface yet.
        if (drop->rb && drop->rb->velocity().y < -kFalling) continue;
        const engine::Node& n = drop->node();
        float radius = spawner.dropRadius;
        auto* circle = n.GetComponent<engine::physics::CircleCollider>();
        if (radius <= 0) radius = circle ? circle->radius() : 0.1f;
        radius *= std::fabs(n.lossyScale().x) / scale;
        // Into the cup's frame, in its local units.
        const engine::Vec3 p = n.position();
        const float dx = (p.x - origin.x) / scale, dy = (p.y - origin.y) / scale;
        const float x = dx * c - dy * s, y = dx * s + dy * c;
        const float above = y - inside.floorY;
        if (above < -radius || above > inside.height + 4 * radius) continue;
        if (std::fabs(x) > halfWidth + radius) continue;
        // A drop covers every column its disc reaches into, to the height of its edge there.
        const float width = 2 * halfWidth / static_cast<float>(columns);
        auto columnOf = [&](float at) {
            return std::clamp(static_cast<int>((at + halfWidth) / width), 0, columns - 1);
        };
        for (int column = columnOf(x - radius); column <= columnOf(x + radius); ++column) {
            const float left = -halfWidth + width * static_cast<float>(column);
            const float off = std::max({0.0f, left - x, x - (left + width)});
            const float top =
                (above + std::sqrt(std::max(0.0f, radius * radius - off * off))) * scale;
            auto& slot = tops[static_cast<size_t>(column)];
            if (!slot || top > *slot) slot = top;
        }
    }
    return tops;
}
