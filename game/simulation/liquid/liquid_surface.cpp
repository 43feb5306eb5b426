/*
 * Measures how high the liquid stands in each of a row of equal columns across the cup.
 * LiquidSurface maps the active drops into the cup's frame and raises the top of each column a
 * drop's disc reaches. FillUnderPieces then corrects the columns where a piece sticks out of the
 * liquid, using the levels beside it. Both work with the same toCup mapping, in the cup's local
 * units, and give heights above the inner floor multiplied back by the cup's scale. A column
 * without a value holds no liquid.
 */
#include "game/simulation/liquid/liquid_surface.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"

namespace {
// Metres per second downwards.
constexpr float kFalling = 2.0f;

/// A piece's extent in the cup's frame.
struct Extent {
    // The bounds start inside out so the first point sets all four. An extent that got no point
    // still has left > right, which the caller tests for.
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    void Add(engine::Vec2 p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
};

// Box around a body's solid fixtures, taken along the cup's axes by mapping each point through
// toCup before it is added. Sensors are skipped, and shapes other than polygons and circles add
// nothing.
template <typename ToCup>
Extent PieceExtent(const b2Body& body, const ToCup& toCup) {
    Extent e;
    const b2Transform& t = body.GetTransform();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < poly->m_count; ++i) {
                const b2Vec2 v = b2Mul(t, poly->m_vertices[i]);
                e.Add(toCup(engine::Vec2{v.x, v.y}));
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            const b2Vec2 v = b2Mul(t, static_cast<const b2CircleShape*>(shape)->m_p);
            const engine::Vec2 at = toCup(engine::Vec2{v.x, v.y});
            const float r = shape->m_radius;
            e.Add({at.x - r, at.y - r}), e.Add({at.x + r, at.y + r});
        }
    }
    return e;
}

/// A piece standing out of the liquid (a floating cube) leaves a hole in the drops under it;
/// the liquid's top there is the level beside the piece, so a script reading the surface sees
/// how full the glass is, not the piece's draft.
template <typename ToCup>
void FillUnderPieces(const Fluxel::Fluxel_Spawner& spawner, const CupInside& inside,
                     std::vector<std::optional<float>>& tops, const ToCup& toCup) {
    const int columns = static_cast<int>(tops.size());
    const float scale = std::fabs(inside.cup->lossyScale().x);
    const float width = 2 * inside.halfWidthTop / static_cast<float>(columns);
    // Per column, the lowest bottom of a piece standing out of the liquid there (height units).
    constexpr float kOpen = 1e30f;
    std::vector<float> covered(tops.size(), kOpen);
    bool any = false;
    for (b2Body* b = spawner.engine().physics().native().GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
        // Relies on the user data of each dynamic body pointing to its engine Body. Drops are
        // dynamic bodies too, and are told from pieces by their particle component.
        const auto* body = reinterpret_cast<const engine::physics::Body*>(b->GetUserData().pointer);
        if (!body || body->node().GetComponent<MetaballParticleClass>()) continue;
        const Extent e = PieceExtent(*b, toCup);
        // Leaves out bodies without a usable shape and those wholly above the rim or beside the
        // glass.
        if (e.left > e.right || e.bottom > inside.floorY + inside.height ||
            e.right < -inside.halfWidthTop || e.left > inside.halfWidthTop)
            continue;
        for (int column = 0; column < columns; ++column) {
            // A piece covers a column only if it spans the column's middle. With a half width of 1
            // and 4 columns the middles are -0.75, -0.25, 0.25 and 0.75, so a piece from -0.3 to
            // 0.3 covers the inner two.
            const float middle = -inside.halfWidthTop + width * (static_cast<float>(column) + 0.5f);
            auto& top = tops[static_cast<size_t>(column)];
            const float pieceTop = (e.top - inside.floorY) * scale;
            // Under liquid, the drops above it are the surface already.
            if (middle < e.left || middle > e.right || (top && *top >= pieceTop)) continue;
            float& bottom = covered[static_cast<size_t>(column)];
            bottom = std::min(bottom, (e.bottom - inside.floorY) * scale), any = true;
        }
    }
    if (!any) return;
    const std::vector<std::optional<float>> open = tops;
    // Walks outwards from a column to the first one that has liquid and no piece over it. Covered
    // columns are passed over because their tops are the ones being corrected; reaching the wall
    // gives no value.
    auto nearest = [&](int from, int step) -> std::optional<float> {
        for (int k = from; k >= 0 && k < columns; k += step)
            if (covered[static_cast<size_t>(k)] == kOpen && open[static_cast<size_t>(k)])
                return open[static_cast<size_t>(k)];
        return std::nullopt;
    };
    for (int column = 0; column < columns; ++column) {
        const float bottom = covered[static_cast<size_t>(column)];
        if (bottom == kOpen) continue;
        const auto left = nearest(column - 1, -1), right = nearest(column + 1, 1);
        // Levels of 0.4 and 0.6 on the two sides give 0.5; with liquid on one side only, that
        // side's level is used, and with none the column keeps what it had.
        std::optional<float> level = left;
        if (left && right)
            level = (*left + *right) / 2;
        else if (right)
            level = right;
        // A piece still falling towards the liquid leaves no hole in it.
        if (level && *level > bottom) tops[static_cast<size_t>(column)] = level;
    }
}

}  // namespace

std::vector<std::optional<float>> LiquidSurface(const Fluxel::Fluxel_Spawner& spawner,
                                                const CupInside& inside, int columns,
                                                std::optional<engine::Vec2> gravity) {
    // A negative column count becomes zero and returns just below, before anything divides by it.
    std::vector<std::optional<float>> tops(static_cast<size_t>(std::max(columns, 0)));
    if (!inside.cup || tops.empty()) return tops;
    const engine::Vec3 origin = inside.cup->position();
    const float scale = std::fabs(inside.cup->lossyScale().x);
    // toCup divides by the scale, so a cup shrunk to nothing reports empty columns.
    if (scale <= 0) return tops;
    // Turning by minus the cup's rotation undoes its tilt, so heights run along the glass's own
    // axis. A usable gravity vector replaces that: "up" is then against gravity. For gravity along
    // +x the angle is -90 degrees, and a point at (-1, 0) from the cup maps to (0, 1), straight
    // up.
    float angle = -inside.cup->rotation() * engine::kDegToRad;
    if (gravity && gravity->Length() > 1e-3f) angle = -std::atan2(gravity->x, -gravity->y);
    const float c = std::cos(angle), s = std::sin(angle);
    const float halfWidth = inside.halfWidthTop;
    // Into the cup's frame, in its local units.
    auto toCup = [&](engine::Vec2 p) {
        const float dx = (p.x - origin.x) / scale, dy = (p.y - origin.y) / scale;
        return engine::Vec2{dx * c - dy * s, dx * s + dy * c};
    };
    for (const MetaballParticleClass* drop : spawner.particles()) {
        if (!drop || !drop->Active()) continue;
        // A drop still falling in the stream is not the surface yet.
        if (drop->rb && drop->rb->velocity().y < -kFalling) continue;
        const engine::Node& n = drop->node();
        // The spawner's radius comes first, then the collider's, then 0.1. It is then brought into
        // cup units: 0.105 on a drop of scale 0.5 in a cup of scale 2 becomes 0.02625.
        float radius = spawner.dropRadius;
        auto* circle = n.GetComponent<engine::physics::CircleCollider>();
        if (radius <= 0) radius = circle ? circle->radius() : 0.1f;
        radius *= std::fabs(n.lossyScale().x) / scale;
        const engine::Vec3 p = n.position();
        const auto [x, y] = toCup({p.x, p.y});
        const float above = y - inside.floorY;
        // Drops heaped up to four radii over the rim still count; those further up, or more than a
        // radius below the floor, do not.
        if (above < -radius || above > inside.height + 4 * radius) continue;
        if (std::fabs(x) > halfWidth + radius) continue;
        // A drop covers every column its disc reaches into, to the height of its edge there.
        const float width = 2 * halfWidth / static_cast<float>(columns);
        // The clamp puts a drop overlapping a wall into the end column. With a half width of 1 and
        // 4 columns, 0.3 falls in column 2, and 1.1 would give 4 but is held at 3.
        auto columnOf = [&](float at) {
            return std::clamp(static_cast<int>((at + halfWidth) / width), 0, columns - 1);
        };
        for (int column = columnOf(x - radius); column <= columnOf(x + radius); ++column) {
            const float left = -halfWidth + width * static_cast<float>(column);
            // Sideways distance from the drop's centre to the column, zero when the centre is
            // within it. The disc's edge there follows from Pythagoras: radius 0.5 and distance
            // 0.3 put it 0.4 above the centre. The max with zero below keeps the root's argument
            // from going negative.
            const float off = std::max({0.0f, left - x, x - (left + width)});
            const float top =
                (above + std::sqrt(std::max(0.0f, radius * radius - off * off))) * scale;
            auto& slot = tops[static_cast<size_t>(column)];
            if (!slot || top > *slot) slot = top;
        }
    }
    // Has to come after all drops are in, since it reads the finished tops of neighbouring
    // columns.
    FillUnderPieces(spawner, inside, tops, toCup);
    return tops;
}
