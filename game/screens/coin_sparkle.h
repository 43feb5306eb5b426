#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

/// The glint where a flying coin lands: its child sparkles burst out and fade. Playing again
/// while one runs restarts it.
class CoinSparkle : public engine::Behaviour<CoinSparkle> {
public:
    /// How far the sparkles fly out, world units; and the burst's length, seconds.
    float radius = 0.35f;
    float seconds = 0.4f;

    void Play();
    /// Every sparkle out at once.
    void Stop();
    /// Bursts played so far (for reports and tests).
    int plays() const { return plays_; }

private:
    int plays_ = 0;
};
