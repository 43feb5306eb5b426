#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine::ui {
class Text;
}

/// The coin counter of the play screen. Payers add to the saved coins first, then ask the counter
/// for the flight and the count-up (InsCoin), which reads the saved total when it starts.
class Coins : public engine::Behaviour<Coins> {
public:
    /// The number shown, in plain digits.
    engine::ui::Text* coinText = nullptr;
    /// The total noted at the last OnShow: where every count-up starts.
    int32_t _oldCoin = 0;
    /// Where flying coins go.
    engine::Node* pos = nullptr;
    /// The flying coin template (pooled).
    engine::Node* coin = nullptr;

    /// Shows the counter with the saved total and notes it in _oldCoin; ends running count-ups.
    void OnShow();
    /// Hides the counter; a running count-up ends with it.
    void OnHide();
    /// Shows `coin` without changing where the next count-up starts.
    void TempCoin(int32_t coin);
    /// 11 coins fly from the world point `rewardCoin` to `pos` (see EffectTween), and the number
    /// counts to the saved total: it starts 1.1 s after the call and takes 0.6 s. A rising total
    /// counts from the shown number (at least _oldCoin) and never moves down on the way.
    void InsCoin(engine::Vec3 rewardCoin, bool check = true, std::function<void()> method = {});

    /// The number the counter shows.
    int32_t shown() const { return shown_; }

private:
    engine::Routine SpawnCoin();
    void ShowNumber(int32_t n);
    int32_t shown_ = 0;
};
