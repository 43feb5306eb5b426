#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {

struct PolygonColliderDef {
    /// Corners in the node's own space, metres, in either winding. The shape is their convex
    /// hull: build a concave outline from several colliders.
    std::vector<Vec2> points{};
    ColliderMaterial material{};
    bool isTrigger = false;
};

class PolygonCollider : public ColliderBehaviour<PolygonCollider> {
public:
    PolygonCollider() = default;
    explicit PolygonCollider(const PolygonColliderDef& def)
        : ColliderBehaviour(def.material, def.isTrigger), points_(def.points) {}

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void MakeShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine::physics
