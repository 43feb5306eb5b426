#include "game/simulation/liquid/cup_walls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/node.h"

float CupWallDistance(const CupInside& inside, engine::Vec2 worldPoint,
                      engine::Vec2 worldDirection) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    if (!inside.cup || inside.height <= 0) return kNone;
    // Into the cup's frame; the direction keeps world units per step along it, so the distance
    // comes out in world units whatever the cup's scale.
    const engine::Affine toCup = inside.cup->worldMatrix().Inverse();
    const engine::Vec2 p = toCup.Apply(worldPoint);
    const engine::Vec2 ahead = toCup.Apply(worldPoint + worldDirection);
    const engine::Vec2 u{ahead.x - p.x, ahead.y - p.y};
    if (p.y > inside.floorY + inside.height) return kNone;

    // The glass as three half planes n·p <= c: the floor and the two slanted walls.
    const float k = (inside.halfWidthTop - inside.halfWidthBottom) / inside.height;
    const float side = inside.halfWidthBottom - k * inside.floorY;
    struct Wall {
        float nx, ny, c;
    };
    const Wall walls[] = {{0, -1, -inside.floorY}, {1, -k, side}, {-1, -k, side}};
    float nearest = kNone;
    for (const Wall& w : walls) {
        const float room = w.c - (w.nx * p.x + w.ny * p.y);
        if (room < 0) return kNone;  // outside the glass
        const float towards = std::fabs(w.nx * u.x + w.ny * u.y);
        if (towards > 0) nearest = std::min(nearest, room / towards);
    }
    return nearest;
}

bool InsideGlass(const CupInside& inside, engine::Vec2 p) {
    const float up = p.y - inside.floorY;
    if (inside.height <= 0 || up < 0 || up > inside.height) return false;
    const float halfWidth = inside.halfWidthBottom +
                            (inside.halfWidthTop - inside.halfWidthBottom) * up / inside.height;
    return std::fabs(p.x) <= halfWidth;
}
