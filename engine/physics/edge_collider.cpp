#include "engine/physics/edge_collider.h"

#include "engine/physics/shape_builder.h"

namespace engine::physics {

void EdgeCollider::SetPoints(std::vector<Vec2> points, bool loop) {
    points_ = std::move(points);
    loop_ = loop;
    ShapeChanged();
}

void EdgeCollider::MakeShapes(ShapeBuilder& builder) const {
    // Separate two-sided segments: a Box2D chain collides on one side only.
    for (size_t i = 0; i + 1 < points_.size(); ++i) builder.AddSegment(points_[i], points_[i + 1]);
    if (loop_ && points_.size() > 2) builder.AddSegment(points_.back(), points_.front());
}

}  // namespace engine::physics
