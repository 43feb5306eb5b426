#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

/// Sizes its node's sprite to cover the whole camera view at any screen aspect, keeping the
/// art's aspect (the overflow is cut at the screen edges). Follows screen size changes.
class BackgroundFit : public engine::Behaviour<BackgroundFit> {
public:
    /// Width / height of the art.
    float artAspect = 0.5625f;

    void Awake() override { Fit(); }
    void LateUpdate() override;

    /// World size (world units) that covers a view `viewHeight` high on a width × height screen.
    static engine::Vec2 CoverSize(int width, int height, float viewHeight, float artAspect);

private:
    void Fit();
    int width_ = -1, height_ = -1;
};
