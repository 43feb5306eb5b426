#pragma once
#include "engine/scene/component.h"

/// A full-screen cover shown while a result screen leads on to the next level.
class Shield : public engine::Behaviour<Shield> {
public:
    void OnShow();
    void OnHide();
};
