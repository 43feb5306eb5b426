#pragma once
#include "engine/scene/component.h"

/// The start screen before a star level; its button starts the run.
class StartStar : public engine::Behaviour<StartStar> {
public:
    /// Begins a star level: the guide lines and the cup go, the screen shows with the sound
    /// LoadingStar and the three preview cups draw their targets. The saved level stays.
    void OnShow();
    /// Hides the screen, starts the star run and loads its first drink.
    void LoadLevel();
};
