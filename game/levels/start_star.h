#pragma once
#include "engine/scene/component.h"

/// The start screen before a star level; its button starts the run.
class StartStar : public engine::Behaviour<StartStar> {
public:
    /// Hides the screen, starts the star run and loads its first drink.
    void LoadLevel();
};
