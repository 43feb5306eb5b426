/*
 * Builds the cup's glass as three convex quads, two walls and a floor, each a child node with its
 * own polygon collider. The colliders and the inside given to the liquid come from the same
 * CupGlass numbers, so a changed field moves both together.
 */
#include "game/scene/cup_glass.h"

#include <utility>
#include <vector>

#include "engine/physics/polygon_collider.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/simulation/liquid/liquid_surface.h"

using engine::Vec2;

namespace {
void AddWall(engine::Scene& s, engine::Node& cup, const char* name, std::vector<Vec2> points,
             float friction) {
    engine::Node& w = s.CreateNode(name, &cup);
    w.AddComponent<engine::physics::PolygonCollider>(engine::physics::PolygonColliderDef{
        .points = std::move(points), .material = {.friction = friction, .restitution = 0}});
}
}  // namespace

// With the defaults the floor lies at -1.32 and the height is 2.64. The cup goes in by address, so
// the node must outlive the result.
CupInside CupGlass::Inside(const engine::Node& cup) const {
    return {&cup, -halfHeight, bottomHalf, topHalf, 2 * halfHeight};
}

void AddCupGlass(engine::Scene& s, engine::Node& cup, const CupGlass& c) {
    // The walls' outer top corner sits a wall's thickness lower than the inner one.
    const float t = c.wall, top = c.halfHeight, bot = -c.halfHeight;
    AddWall(s, cup, "WallLeft",
            {{-c.topHalf, top},
             {-c.bottomHalf, bot},
             {-c.bottomHalf - t, bot - t},
             {-c.topHalf - t, top - t}},
            c.friction);
    // Mirrors the left wall, so its points wind the other way round.
    AddWall(s, cup, "WallRight",
            {{c.topHalf, top},
             {c.bottomHalf, bot},
             {c.bottomHalf + t, bot - t},
             {c.topHalf + t, top - t}},
            c.friction);
    // Reaches out under both walls, from -0.80 to 0.80 with the defaults, which leaves no gap at
    // the corners.
    AddWall(s, cup, "WallBottom",
            {{-c.bottomHalf - t, bot},
             {c.bottomHalf + t, bot},
             {c.bottomHalf + t, bot - t},
             {-c.bottomHalf - t, bot - t}},
            c.friction);
}
