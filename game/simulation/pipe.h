#pragma once
#include "engine/scene/component.h"

namespace engine::physics {
class Body;
}
class FillSprite;

/// The pump over the cup: while a pour button is held its rollers turn against each other and
/// the knot pulses (full, 0.7, 0.3, empty, every 2 seconds).
class Pipe : public engine::Behaviour<Pipe> {
public:
    engine::physics::Body* roll1 = nullptr;
    engine::physics::Body* roll2 = nullptr;
    /// Roller speed, degrees per second.
    float v = 360;
    /// The pulsing knot, a picture with a fill amount.
    FillSprite* knot = nullptr;
    /// Countdown of the knot cycle, seconds.
    float time = 0;

    Pipe() = default;
    Pipe(const Pipe&) = default;

    /// Binds roll1, roll2 and knot to children 0, 1 and 4 where unset.
    void Add();
    void Awake() override { Add(); }
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;
};
