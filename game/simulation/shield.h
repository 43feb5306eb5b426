#pragma once
#include <functional>

#include "engine/scene/component.h"

/// A full-screen cover shown while a result screen leads on to the next level. Its own clip
/// ends it: an animation event "OnHide" on its node calls OnHide.
class Shield : public engine::Behaviour<Shield> {
public:
    /// Runs as the cover comes on.
    std::function<void()> onCover;

    void Awake() override;
    void OnShow();
    void OnHide();
};
