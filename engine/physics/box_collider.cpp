#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace engine::physics {

void BoxCollider::SetSize(Vec2 metres) {
    size_ = metres;
    ShapeChanged();
}

void BoxCollider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void BoxCollider::SetAngle(float degrees) {
    angle_ = degrees;
    ShapeChanged();
}

void BoxCollider::MakeShapes(ShapeBuilder& builder) const {
    // Corners go through the node's frame, so a scaled or sheared node still gets the right box.
    const float cs = std::cos(angle_ * kDegToRad), sn = std::sin(angle_ * kDegToRad);
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    std::vector<Vec2> corners;
    for (Vec2 c : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}})
        corners.push_back({offset_.x + cs * c.x - sn * c.y, offset_.y + sn * c.x + cs * c.y});
    builder.AddPolygon(corners);
}

}  // namespace engine::physics
