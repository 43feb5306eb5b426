#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/simulation/pool_item.h"

namespace engine {
class Node;
}

/// The seed spawner: while a seed button is held it drops pearls or jellies of one kind at the
/// pour point, and at the scan it counts them into slots 3 to 8.
class Seed : public engine::Behaviour<Seed> {
public:
    // Templates (pool keys), in slot order 3..8.
    engine::Node* WhiteRond = nullptr;
    engine::Node* BlackRond = nullptr;
    engine::Node* PinkRond = nullptr;
    engine::Node* RedRond = nullptr;
    engine::Node* BrownJelly = nullptr;
    engine::Node* GreenJelly = nullptr;
    /// Seconds between two drops.
    float DelayBetweenParticles = 0.05f;
    /// Velocity of every dropped piece, metres per second.
    engine::Vec2 initSpeed{};
    /// Stop request for the running drop.
    bool _break = false;
    /// Holder of every dropped piece ("_metaSeed"), made in Awake.
    engine::Node* _parent = nullptr;
    /// The running (or last) drop.
    engine::RoutineHandle dropRoutine;

    Seed() = default;
    Seed(const Seed&) = default;

    void Awake() override;
    /// Debug keys Z X C V B N.
    void Update() override;

    /// Stops the running drop and starts dropping `template_` from here.
    void Spawn(const engine::Node* template_);
    void Break() { _break = true; }
    /// Counts the pieces of the six kinds into GamePlay's slots 3 to 8.
    void GetNumSeed();
    /// The drop routine; `wait`: pause DelayBetweenParticles between drops (else one frame).
    engine::Routine CoSpawn(const engine::Node* template_, engine::Vec3 start,
                            engine::Vec2 initVelocity, bool wait);

    /// The six templates in slot order.
    std::array<engine::Node*, 6> Templates() const {
        return {WhiteRond, BlackRond, PinkRond, RedRond, BrownJelly, GreenJelly};
    }
};

/// A pearl or jelly: leaves on the spill surface, moves to layer 8 in the liquid; a preview
/// piece freezes 2 seconds after it touches liquid.
class SeedItem : public PoolBehaviour<SeedItem> {
public:
    /// Layer of a piece that has touched liquid.
    static constexpr int kLiquidLayer = 8;

    void OnEnable() override;
    void OnContactBegin(engine::physics::Collider& other, const std::string& otherTag) override;

private:
    engine::Routine Static();
};
