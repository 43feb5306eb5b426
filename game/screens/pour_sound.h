#pragma once
#include "engine/scene/component.h"

/// The quiet stream heard while the pump runs (a pour button held, GameController::isPumping),
/// through the audio manager, so it follows the sound setting.
class PourSound : public engine::Behaviour<PourSound> {
public:
    void Update() override;
    void OnDisable() override;

private:
    bool running_ = false;
};
