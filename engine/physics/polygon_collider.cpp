/*
 * Stores the corner points of a convex collider, reports changes through ShapeChanged and hands
 * the points to AddPolygon.
 */
#include "engine/physics/polygon_collider.h"

#include "engine/physics/shape_builder.h"

namespace engine::physics {

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider::MakeShapes(ShapeBuilder& builder) const {
    builder.AddPolygon(points_);
}

}  // namespace engine::physics
