#pragma once
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/simulation/liquid/type_color.h"

namespace engine {
class Node;
}

/// A bare pour for trying the liquid out: while Q, W or E is held it drops copies of `water`
/// from the object pool. It never colours, mixes or counts them and ignores pumping; no other
/// component calls it.
class Water : public engine::Behaviour<Water> {
public:
    /// Drop template (a pool key).
    engine::Node* water = nullptr;
    /// Seconds between two drops.
    float DelayBetweenParticles = 0.03f;
    /// Velocity of every drop, metres per second.
    engine::Vec2 initSpeed{1, -1.8f};
    /// Stop flag of the running pour.
    bool _break = false;
    /// Holder of every drop, "_metaWater".
    engine::Node* _parent = nullptr;
    /// Set by the keys; no drop receives them.
    engine::Color currentColor{1, 0, 0, 1};
    TypeColor currentType = TypeColor::Red;

    void Start() override;
    void Update() override;

private:
    engine::Routine Pour();
};
