#pragma once
#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/simulation/pool_item.h"

namespace engine {
class Node;
namespace render {
class Sprite;
}
}  // namespace engine

/// The topping spawner: drops ice, cheese, caramel or pudding while a topping button is held
/// (cheese, caramel and pudding each with an uncounted companion drip), and counts them into
/// slots 9 to 12 at the scan.
class Topping : public engine::Behaviour<Topping> {
public:
    // Templates (pool keys), in slot order 9..12.
    engine::Node* Ice = nullptr;
    engine::Node* Cheese = nullptr;
    engine::Node* Caramel = nullptr;
    engine::Node* Pudding = nullptr;
    // Companions dropped beside each counted piece; never counted.
    engine::Node* CheeseS = nullptr;
    engine::Node* CaramelS = nullptr;
    engine::Node* PuddingS = nullptr;
    /// Seconds between two drops.
    float DelayBetweenParticles = 0.05f;
    /// Velocity of every counted piece, metres per second (companions get none).
    engine::Vec2 initSpeed{};
    bool _break = false;
    /// Holder of every dropped piece ("_metaTopping"), made in Awake.
    engine::Node* _parent = nullptr;
    engine::RoutineHandle dropRoutine;

    Topping() = default;
    Topping(const Topping&) = default;

    void Awake() override;
    /// Debug keys A S D F; they also set and clear the pumping flag.
    void Update() override;

    void Spawn(const engine::Node* template_);
    void Break() { _break = true; }
    /// Counts ice, cheese, caramel and pudding into GamePlay's slots 9 to 12.
    void GetNumberTopping();
    engine::Routine CoSpawn(const engine::Node* template_, engine::Vec3 start,
                            engine::Vec2 initVelocity, bool wait);

    /// The companion template of `template_`, or null (ice, unknown).
    engine::Node* CompanionOf(const engine::Node* template_) const;
    std::array<engine::Node*, 4> Templates() const { return {Ice, Cheese, Caramel, Pudding}; }
};

/// A topping piece: leaves on the spill surface; a preview piece freezes 2 seconds after it
/// touches liquid. Never changes layer.
class ToppingItem : public PoolBehaviour<ToppingItem> {
public:
    void OnContactBegin(engine::physics::Collider& other, const std::string& otherTag) override;

private:
    engine::Routine Static();
};

/// A topping piece of the preview cup: like ToppingItem, and on a screen exactly 720 pixels
/// wide it shows the smaller picture `smallSizeSr`.
class MiniToppingItem : public PoolBehaviour<MiniToppingItem> {
public:
    /// Art name of the smaller picture.
    std::string smallSizeSr;
    /// The sprite whose picture is swapped (this node's when null).
    engine::render::Sprite* spriteRenderer = nullptr;

    MiniToppingItem() = default;
    MiniToppingItem(const MiniToppingItem&) = default;

    void Start() override;
    void OnContactBegin(engine::physics::Collider& other, const std::string& otherTag) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine Static();
};
