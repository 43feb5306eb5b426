/*
 * Keeps a circle's radius and centre for the collider base, which rebuilds attached fixtures
 * through MakeShapes after either one changes.
 */
#include "engine/physics/circle_collider.h"

#include "engine/physics/shape_builder.h"

namespace engine::physics {

void CircleCollider::SetRadius(float metres) {
    radius_ = metres;
    ShapeChanged();
}

void CircleCollider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void CircleCollider::MakeShapes(ShapeBuilder& builder) const {
    builder.AddCircle(offset_, radius_);
}

}  // namespace engine::physics
