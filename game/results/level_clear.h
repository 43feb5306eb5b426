#pragma once
#include "engine/scene/component.h"

/// The level clear screen after a passed drink: pays the rank's reward and leads on.
class LevelClear : public engine::Behaviour<LevelClear> {
public:
    void OnShow();
};
