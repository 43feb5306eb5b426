#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

class b2Body;
class b2Shape;

namespace engine::physics {

class Collider;

/// Turns a collider's shape, given in its node's own space, into Box2D fixtures on the body: it
/// places and scales every part and leaves out the parts Box2D cannot take, saying why.
class ShapeBuilder {
public:
    /// `frame`: node space to body space; `radiusScale`: what a circle radius is multiplied by.
    ShapeBuilder(Collider& collider, b2Body& body, const Affine& frame, float radiusScale);

    void AddCircle(Vec2 centre, float radius);
    /// A convex outline; a concave one becomes its convex hull, and more than eight corners are
    /// split into several fixtures.
    void AddPolygon(const std::vector<Vec2>& points);
    /// A two-sided segment.
    void AddSegment(Vec2 a, Vec2 b);

private:
    void AddFixture(const b2Shape& shape);
    void Skip(const std::string& why);

    Collider& collider_;
    b2Body& body_;
    Affine frame_;
    float radiusScale_;
};

}  // namespace engine::physics
