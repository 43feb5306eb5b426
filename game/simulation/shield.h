#pragma once
#include "engine/scene/component.h"

/// A full-screen cover shown while a result screen leads on to the next level. Its own clip
/// ends it: an animation event "OnHide" on its node calls OnHide.
class Shield : public engine::Behaviour<Shield> {
public:
    void Awake() override;
    void OnShow();
    void OnHide();
};
