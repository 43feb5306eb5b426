/*
 * Turns points given in a node's own space into Box2D fixtures on one body. Each Add method first
 * applies the frame, then tests the result against limits in metres, and either passes a shape to
 * AddFixture or logs a line through Skip. Polygons take more steps: near-duplicate corners are
 * welded, a convex hull is taken, and a long hull is cut into pieces Box2D accepts.
 */
#include "engine/physics/shape_builder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"

namespace engine::physics {

namespace {

// Box2D merges corners closer than half its slop and asserts on shapes with no area; we check
// first so a collapsed shape is a log line, not a crash.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;
constexpr float kMinRadius = b2_linearSlop;
constexpr float kMinSegment = b2_linearSlop;

// Twice the signed area of triangle o, a, b: positive for a left turn, 0 when the three are
// collinear.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Counter-clockwise convex hull without collinear corners (monotone chain).
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    // Lower half, left to right: a corner is popped unless it makes a strict left turn, which also
    // removes collinear ones.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Upper half, walked back to the left. `lower` keeps the finished half from being popped; a
    // unit square yields (0,0), (1,0), (1,1), (0,1).
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk ends on its starting point again, so that entry is dropped. Points on one line
    // leave two corners, which AddPolygon rejects.
    hull.resize(k - 1);
    return hull;
}

// Shoelace formula, for either winding: (0,0), (4,0), (0,3) sums to 12 and gives 6.
float Area(const std::vector<Vec2>& poly) {
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * std::abs(twice);
}

}  // namespace

ShapeBuilder::ShapeBuilder(Collider& collider, b2Body& body, const Affine& frame, float radiusScale)
    : collider_(collider), body_(body), frame_(frame), radiusScale_(radiusScale) {}

void ShapeBuilder::AddCircle(Vec2 centre, float radius) {
    const float r = std::abs(radius) * radiusScale_;
    const Vec2 c = frame_.Apply(centre);
    // The negated >= rejects a NaN radius too.
    if (!(r >= kMinRadius) || !Finite(c))
        return Skip("circle of radius " + std::to_string(r) + " m");
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    AddFixture(shape);
}

void ShapeBuilder::AddPolygon(const std::vector<Vec2>& points) {
    std::vector<Vec2> welded;
    for (Vec2 p : points) {
        Vec2 q = frame_.Apply(p);
        if (!Finite(q)) return Skip("polygon with a corner at infinity");
        bool near = std::any_of(welded.begin(), welded.end(),
                                [&](Vec2 w) { return (w - q).Length() < kWeldDistance; });
        if (!near) welded.push_back(q);
    }
    std::vector<Vec2> hull = ConvexHull(std::move(welded));
    if (hull.size() < 3 || Area(hull) < kMinArea) return Skip("polygon without area");

    // Box2D takes at most eight corners: fan a longer hull into convex pieces around corner 0.
    for (size_t first = 1; first + 1 < hull.size();) {
        // Ten corners give 0 to 7, then 0, 7, 8, 9: neighbouring pieces share corner `last`, so no
        // gap opens between them.
        size_t last = std::min(first + b2_maxPolygonVertices - 2, hull.size() - 1);
        std::vector<Vec2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + static_cast<long>(first),
                     hull.begin() + static_cast<long>(last) + 1);
        first = last;
        if (Area(piece) < kMinArea) continue;  // a sliver adds nothing but trouble
        b2Vec2 corners[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) corners[i].Set(piece[i].x, piece[i].y);
        b2PolygonShape shape;
        shape.Set(corners, static_cast<int32>(piece.size()));
        AddFixture(shape);
    }
}

void ShapeBuilder::AddSegment(Vec2 a, Vec2 b) {
    Vec2 p = frame_.Apply(a), q = frame_.Apply(b);
    if (!Finite(p) || !Finite(q) || !((q - p).Length() >= kMinSegment))
        return Skip("segment shorter than " + std::to_string(kMinSegment) + " m");
    b2EdgeShape shape;
    shape.SetTwoSided({p.x, p.y}, {q.x, q.y});
    AddFixture(shape);
}

void ShapeBuilder::AddFixture(const b2Shape& shape) {
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.friction = collider_.material_.friction;
    fd.restitution = collider_.material_.restitution;
    fd.density = collider_.material_.density;
    fd.isSensor = collider_.isTrigger_;
    // World casts this back to the collider, so the collider's address must not change while the
    // fixture lives.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    // CreateFixture clones the shape, so a local one is enough; the body owns the fixture and the
    // list only refers to it.
    collider_.fixtures_.push_back(body_.CreateFixture(&fd));
}

void ShapeBuilder::Skip(const std::string& why) {
    collider_.world_->engine().log().Warning("physics: " + collider_.node().name() + ": " + why +
                                             " is too small for the simulation, left out");
}

}  // namespace engine::physics
