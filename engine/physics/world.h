#pragma once
#include "engine/core/math.h"

namespace engine {
class Engine;
namespace physics {

/// The physics world (stub: replaced by the Box2D wrapper).
class World {
public:
    explicit World(Engine& engine) : engine_(engine) {}
    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g) { gravity_ = g; }
    /// One fixed step of `dt` seconds, then the contact callbacks.
    void Step(float /*dt*/) {}

private:
    Engine& engine_;
    Vec2 gravity_{0, -9.81f};
};

}  // namespace physics
}  // namespace engine
