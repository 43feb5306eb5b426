/*
 * Runs the check screen from its showing to the load of the level that follows. OnShow chooses the
 * buttons, hides the HUD and calls LoadBars, which fills and packs the rows and starts the percent
 * count as a routine. Retry and Next stop the cups' tweens first, then raise the shield, load the
 * level and hide this screen last; Skip gets to Next only through an earned video. The game's
 * managers are reached through their Ins pointers, which are checked for null before use.
 */
#include "game/results/ui_check.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/results/check_item.h"
#include "game/results/check_seed_and_topping_item.h"
#include "game/results/coins.h"
#include "game/results/result_ads.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/shield.h"
#include "game/state/game_manager.h"

namespace {
UIMain* Hud() {
    return UI::Ins && UI::Ins->gamePlay ? UI::Ins->gamePlay->main : nullptr;
}
void ShowShield() {
    if (UI::Ins && UI::Ins->shield) UI::Ins->shield->OnShow();
}
void SetupLineColor() {
    if (UIMain* hud = Hud()) hud->SetupLineColor();
}
void LoadLevel() {
    if (GameController::Ins) GameController::Ins->LoadLevel();
}
// The cup and the preview cup glide to their lose places for 0.6 s after the screen shows; a
// press before they arrive must not let the glide carry them off again after the level load
// has put them home.
void StopLoseAnim() {
    const GameController* gc = GameController::Ins;
    if (!gc) return;
    if (gc->GobGroup) engine::tween::KillAll(gc->GobGroup->node());
    if (gc->gamePlay)
        for (MiniGob* cup : gc->gamePlay->listMiniGob)
            if (cup) engine::tween::KillAll(cup->node());
}

// Shows and fills the rows of `rows` whose slot (first + k) the target uses.
template <class Row>
void LoadRows(const std::vector<Row*>& rows, const std::vector<Item>& items, size_t first) {
    // Stops at the end of the shorter list: with first 9 and 11 items only rows 0 and 1 are looked
    // at. Unused slots are passed over without hiding their rows, so LoadBars has to hide them all
    // beforehand.
    for (size_t k = 0; k < rows.size() && first + k < items.size(); ++k) {
        const Item& item = items[first + k];
        if (item.targetPercent == 0 || !rows[k]) continue;
        Extension::Show(rows[k]);
        rows[k]->SetUp(item);
    }
}
}  // namespace

void UICheck::Awake() {
    numRetry = 0;
    if (retry) retry->onClick.AddListener([this] { Retry(); });
    if (skip) skip->onClick.AddListener([this] { Skip(); });
    if (next) next->onClick.AddListener([this] { Next(); });
}

void UICheck::OnShow() {
    Extension::Show(this);
    GameController* gc = GameController::Ins;
    if (gc) gc->ShowBgEnd();
    CheckShowButton();
    if (gc && gc->coinsHolder) gc->coinsHolder->OnHide();
    Extension::Hide(Hud());
    LoadBars();
}

void UICheck::CheckShowButton() {
    // Hiding all three first keeps a button of the last showing from staying up when a star level
    // follows a normal one or the other way round.
    Extension::Hide(retry);
    Extension::Hide(skip);
    Extension::Hide(next);
    if (GameController::Ins && GameController::Ins->isStar) {
        Extension::Show(next);
    } else {
        Extension::Show(skip);
        Extension::Show(retry);
    }
}

void UICheck::HideAll() {
    for (auto* row : waters) Extension::Hide(row);
    for (auto* row : seeds) Extension::Hide(row);
    for (auto* row : toppings) Extension::Hide(row);
}

void UICheck::LoadBars() {
    HideAll();
    const GameController* gc = GameController::Ins;
    if (!gc) return;
    // Set before the routine starts, because CountPercent reads it at every step.
    totalPercent = gc->gamePlay ? gc->gamePlay->totalPercent() : 0;
    // A count still running from an earlier showing would write to the same text as the new one.
    StopRoutine(count_);
    count_ = StartRoutine(CountPercent());
    if (!gc->listItem) return;
    const std::vector<Item>& items = *gc->listItem;
    LoadRows(waters, items, ItemSlot::LIQUID_FIRST);
    LoadRows(seeds, items, ItemSlot::SEED_FIRST);
    LoadRows(toppings, items, ItemSlot::TOPPING_FIRST);
    PackRows();
}

void UICheck::PackRows() {
    if (rowPitch <= 0) return;
    std::vector<engine::ui::RectTransform*> shown;
    auto collect = [&](const auto& rows) {
        for (auto* row : rows) {
            if (!row) continue;
            engine::Node& n = row->node();
            if (!n.activeSelf()) continue;
            if (auto* rect = n.GetComponent<engine::ui::RectTransform>()) shown.push_back(rect);
        }
    };
    collect(waters);
    collect(seeds);
    collect(toppings);
    // Half the index of the last row, so the rows spread evenly about 0. Three rows at a pitch of
    // 100 stand at 100, 0 and -100, two at 50 and -50; with no row shown the loop does not run.
    const float middle = (static_cast<float>(shown.size()) - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition(
            {shown[i]->anchoredPosition().x, (middle - static_cast<float>(i)) * rowPitch});
}

engine::Routine UICheck::CountPercent() {
    float time = 0;
    while (time <= percentSeconds) {
        // The shown number is cut, not rounded: with a total of 85, halfway through gives 42.5 and
        // shows 42%.
        const float k = std::min(time / percentSeconds, 1.0f);
        if (percentText)
            percentText->SetText(
                std::to_string(static_cast<int32_t>(static_cast<float>(totalPercent) * k)) + "%");
        time += engine().time().fixedDeltaTime;
        co_await engine::NextFrame{};
    }
    // The loop ends at the first step past percentSeconds, and its last number may still fall
    // short, so the exact total is written here.
    if (percentText) percentText->SetText(std::to_string(totalPercent) + "%");
}

void UICheck::Retry() {
    StopLoseAnim();
    // Set ahead of LoadLevel, so that the level set-up can already see that this is a retry.
    isRetry = true;
    ++numRetry;
    if (numRetry % 2 == 0)
        RequestInterstitial([this] {
            ShowShield();
            SetupLineColor();
            LoadLevel();
            Extension::Hide(this);
        });
    ShowShield();
    SetupLineColor();
    LoadLevel();
    if (GameController::Ins) GameController::Ins->ShowBgPlay();
    Extension::Hide(this);
}

void UICheck::Skip() {
    // One video at a time: a second press while it plays would pay twice.
    if (skipPending_) return;
    // Raised before the request: should the answer come within the call itself, raising it
    // afterwards would leave it up and block every later skip.
    skipPending_ = true;
    RequestRewardedVideo([this](bool earned) {
        skipPending_ = false;
        // The screen may have been left by a retry while the video was on its way.
        if (earned && Extension::IsShown(this)) Next();
    });
}

void UICheck::Next() {
    StopLoseAnim();
    ShowShield();
    GameController* gc = GameController::Ins;
    // The star flag is cleared and the level moved on before LoadLevel, so that the load works
    // from the new state.
    if (gc) gc->isStar = false;
    if (GameManager::Ins) GameManager::Ins->InsLevel();
    if (gc) gc->ShowBgPlay();
    if (AudioManager::Ins)
        AudioManager::Ins->PlayMusic(engine().random().Range(0, 2) == 0 ? MusicType::BG1
                                                                        : MusicType::BG2);
    LoadLevel();
    Extension::Hide(this);
}
