#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/simulation/liquid/type_color.h"

namespace engine {
class Node;
class Tintable;
namespace physics {
class Body;
class Collider;
}  // namespace physics
}  // namespace engine

/// One liquid drop of the spawner's fixed store. It is live while its object is switched on; it
/// keeps the colour it was poured with until the census starts it fading to the mix.
class MetaballParticleClass : public engine::Behaviour<MetaballParticleClass> {
public:
    /// Fastest fall, metres per second: one physics step (0.02 s) then moves a drop 0.16 m,
    /// less than its diameter, so it cannot skip through the glass.
    static constexpr float kMaxFallSpeed = 8;
    /// Mixing progress gained per second.
    static constexpr float kMixRate = 0.1f;

    /// The object switched on and off with the drop (its own node).
    engine::Node* MObject = nullptr;
    /// The colour kind it was poured with.
    TypeColor curretTypeColor = TypeColor::Red;
    /// Its rigid body.
    engine::physics::Body* rb = nullptr;
    /// Holds the drop's colour (read by the liquid drawable).
    engine::Tintable* sr = nullptr;
    /// Mixing progress, 0 to 1 and beyond; never reset, so a drop that mixed before (in any
    /// level) reaches the mix faster.
    float t = 0;
    engine::Color mixColor{};
    /// Fading towards mixColor.
    bool mixing = false;

    bool Active() const { return _active; }
    void SetActive(bool v);

    /// Recolour for a new pour; stops any mixing.
    void OnChangeColor(engine::Color color, TypeColor type);
    /// Starts fading towards `color`.
    void OnMixColor(engine::Color color);
    /// Caps the fall speed at kMaxFallSpeed; horizontal speed is kept.
    void VelocityLimiter();

    void Awake() override;
    void Update() override;
    void OnContactBegin(engine::physics::Collider& other, const std::string& otherTag) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool _active = false;
};
