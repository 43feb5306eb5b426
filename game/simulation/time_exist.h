#pragma once
#include "engine/core/math.h"
#include "game/simulation/pool_item.h"

/// A pooled object that switches itself off `timeExist` seconds after each switch-on.
class TimeExist : public PoolBehaviour<TimeExist> {
public:
    /// Seconds the object stays on after it is switched on.
    float timeExist = 1.0f;

    void OnEnable() override;
    /// Local scale `scaleSize` on all axes and the sprite colour `color`.
    void OnSpawn(engine::Color color, float scaleSize);

private:
    engine::Routine Expire();
};
