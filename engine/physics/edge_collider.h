#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {

struct EdgeColliderDef {
    /// Two points for one segment, more for a chain, in the node's own space, metres.
    std::vector<Vec2> points{};
    /// Joins the last point back to the first.
    bool loop = false;
    ColliderMaterial material{};
    bool isTrigger = false;
};

/// A line or a chain of lines without area; both sides collide. Contacts with a chain report once
/// per colliding pair, however many of its segments touch.
class EdgeCollider : public ColliderBehaviour<EdgeCollider> {
public:
    EdgeCollider() = default;
    explicit EdgeCollider(const EdgeColliderDef& def)
        : ColliderBehaviour(def.material, def.isTrigger), points_(def.points), loop_(def.loop) {}

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points, bool loop = false);
    bool loop() const { return loop_; }

protected:
    void MakeShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vec2> points_;
    bool loop_ = false;
};

}  // namespace engine::physics
