#pragma once
#include "engine/core/math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
struct CupInside;

/// The cup's glass as its colliders have it: the art's inner trapezoid, in the cup node's units.
/// The defaults are scene.json's "cup" numbers.
struct CupGlass {
    float topHalf = 0.77f;     // inside half width at the rim
    float bottomHalf = 0.66f;  // inside half width at the bottom
    float halfHeight = 1.32f;  // inside half height; the node is the inside's middle
    float wall = 0.14f;
    float friction = 0.2f;

    /// The inside the liquid measures its surface in.
    CupInside Inside(const engine::Node& cup) const;
};

/// Solid walls and a floor just outside the inside line, as children of `cup` (which carries
/// the body). The rim slopes outwards, so a drop left on it runs off instead of standing there.
void AddCupGlass(engine::Scene& scene, engine::Node& cup, const CupGlass& glass);
