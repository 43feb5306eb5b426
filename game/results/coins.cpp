#include "game/results/coins.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/ui/text.h"
#include "game/screens/effect_tween.h"
#include "game/screens/extension.h"
#include "game/state/game_manager.h"

namespace {
// Coins in one reward flight.
constexpr int kFlightCoins = 11;
// The count-up waits for the first coins to land, then runs this long (seconds).
constexpr float kCountDelay = 1.1f;
constexpr float kCountSeconds = 0.6f;

int32_t SavedCoins() {
    return GameManager::Ins ? GameManager::Ins->Coins() : 0;
}
}  // namespace

void Coins::ShowNumber(int32_t n) {
    shown_ = n;
    if (coinText) coinText->SetText(std::to_string(n));
}

void Coins::OnShow() {
    Extension::Show(this);
    // The saved total is shown now: a count-up still running would end on an older one.
    StopAllRoutines();
    _oldCoin = SavedCoins();
    ShowNumber(_oldCoin);
}

void Coins::OnHide() {
    Extension::Hide(this);
}

void Coins::TempCoin(int32_t coin) {
    ShowNumber(coin);
}

void Coins::InsCoin(engine::Vec3 rewardCoin, bool check, std::function<void()> method) {
    if (EffectTween::Ins && coin && pos)
        EffectTween::Ins->SpawnCoinReward(check, *coin, rewardCoin, *pos, kFlightCoins,
                                          std::move(method));
    StartRoutine(SpawnCoin());
}

engine::Routine Coins::SpawnCoin() {
    const int32_t end = SavedCoins();
    co_await engine::WaitSeconds{kCountDelay};
    // A reward paid on top of one already counted (the five-fold claim) goes on from the shown
    // number: the counter never runs back toward the total noted at the last showing.
    const bool up = end >= _oldCoin;
    const int32_t from = up ? std::clamp(shown_, _oldCoin, end) : _oldCoin;
    float t = 0;
    while (true) {
        t += engine().time().deltaTime / kCountSeconds;
        const float k = std::min(t, 1.0f);
        int32_t n =
            static_cast<int32_t>(static_cast<float>(from) + static_cast<float>(end - from) * k);
        // Two count-ups at once: the lower one never pulls the number back down.
        if (up) n = std::clamp(std::max(n, shown_), from, end);
        ShowNumber(n);
        co_await engine::NextFrame{};
        if (t > 1) break;
    }
}
