#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

/// Takes the screen scale of the level controller (times `base`) as its local scale before its
/// first frame, so machine parts shrink with the cup on narrow screens.
class ScreenScaled : public engine::Behaviour<ScreenScaled> {
public:
    engine::Vec3 base = engine::Vec3::One();

    void Start() override;
};
