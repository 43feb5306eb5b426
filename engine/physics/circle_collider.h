#pragma once
#include "engine/physics/collider.h"

namespace engine::physics {

struct CircleColliderDef {
    /// Metres, before the node's scale (the larger of its x and y scale).
    float radius = 0.5f;
    /// Centre in the node's own space, metres.
    Vec2 offset{};
    ColliderMaterial material{};
    bool isTrigger = false;
};

class CircleCollider : public ColliderBehaviour<CircleCollider> {
public:
    CircleCollider() = default;
    explicit CircleCollider(const CircleColliderDef& def)
        : ColliderBehaviour(def.material, def.isTrigger),
          radius_(def.radius),
          offset_(def.offset) {}

    float radius() const { return radius_; }
    void SetRadius(float metres);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

protected:
    void MakeShapes(ShapeBuilder& builder) const override;

private:
    float radius_ = 0.5f;
    Vec2 offset_;
};

}  // namespace engine::physics
