/*
 * Runs an engine without renderer or audio so that physics tests can drop balls onto fixed boxes.
 * A test builds nodes with the helpers, hangs a ContactLog on those it watches, steps the engine
 * with Seconds and then reads the log. Each fixture object owns its engine, so the node references
 * and the logged collider pointers must not be kept beyond one test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace physics_test {

using namespace engine;
using namespace engine::physics;

/// Remembers every contact that began on its node.
struct ContactLog : Behaviour<ContactLog> {
    // tags[i] and others[i] belong to the same contact, in order of arrival.
    std::vector<std::string> tags;
    std::vector<Collider*> others;
    void OnContactBegin(Collider& other, const std::string& otherTag) override {
        tags.push_back(otherTag);
        others.push_back(&other);
    }
};

struct PhysicsFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        return c;
    }
    Engine engine{Config()};
    World& world() { return engine.physics(); }
    Scene& scene() { return engine.scene(); }

    void Seconds(float s) {
        // The added half rounds to the nearest whole frame instead of cutting off: 1.5 s gives
        // 90.5, so 90 frames.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) engine.RunFrame(1.0f / 60);
    }

    Node& Ball(const std::string& name, Vec2 at, float radius = 0.25f, BodyDef def = BodyDef{}) {
        Node& n = scene().CreateNode(name);
        n.SetTag(name);
        n.SetPosition({at.x, at.y, 0});
        n.AddComponent<Body>(def);
        n.AddComponent<CircleCollider>(CircleColliderDef{.radius = radius});
        return n;
    }

    /// A box with no Body: it gets a static body of its own.
    Node& Ground(const std::string& name, Vec2 at, Vec2 size = {10, 1}) {
        Node& n = scene().CreateNode(name);
        n.SetTag(name);
        n.SetPosition({at.x, at.y, 0});
        n.AddComponent<BoxCollider>(BoxColliderDef{.size = size});
        return n;
    }

    static Vec2 At(const Node& n) { return {n.position().x, n.position().y}; }
};

}  // namespace physics_test
