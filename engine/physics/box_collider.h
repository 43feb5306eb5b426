#pragma once
#include "engine/physics/collider.h"

namespace engine::physics {

struct BoxColliderDef {
    /// Full width and height in the node's own space, metres.
    Vec2 size{1, 1};
    /// Centre in the node's own space, metres.
    Vec2 offset{};
    /// Turn of the box about its centre, degrees counter-clockwise.
    float angle = 0;
    ColliderMaterial material{};
    bool isTrigger = false;
};

class BoxCollider : public ColliderBehaviour<BoxCollider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(const BoxColliderDef& def)
        : ColliderBehaviour(def.material, def.isTrigger),
          size_(def.size),
          offset_(def.offset),
          angle_(def.angle) {}

    Vec2 size() const { return size_; }
    void SetSize(Vec2 metres);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float angle() const { return angle_; }
    void SetAngle(float degrees);

protected:
    void MakeShapes(ShapeBuilder& builder) const override;

private:
    Vec2 size_{1, 1};
    Vec2 offset_;
    float angle_ = 0;
};

}  // namespace engine::physics
