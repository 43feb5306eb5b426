/*
 * Drives the screen after a passed drink in two stages. OnShow resets the showing's state and
 * calls Load, which reads rank and level, writes the texts and pays the reward; the entrance
 * animation's events then run the bar fills and the coin flight, which pay nothing. Next leads on
 * to a star level or the next level. `showing_` makes a late second Next harmless, and
 * `rareOfferDue_` passes the tenth-level offer from the bar's fill to Next if the fill could not
 * open it.
 */
#include "game/results/level_clear.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/start_star.h"
#include "game/results/coins.h"
#include "game/results/point_level_clear.h"
#include "game/results/result_ads.h"
#include "game/screens/chest.h"
#include "game/screens/effect_tween.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/shield.h"
#include "game/state/content_tables.h"
#include "game/state/game_manager.h"

namespace {
// One in this many showings offers the five-fold reward.
constexpr int kClaimChance = 5;
constexpr int32_t kClaimFactor = 5;
// The chest is offered with exactly this many keys.
constexpr int32_t kChestKeys = 3;

UIGamePlay* Screens() {
    return UI::Ins ? UI::Ins->gamePlay : nullptr;
}
UIMain* Hud() {
    return Screens() ? Screens()->main : nullptr;
}
void ShowShield() {
    if (UI::Ins && UI::Ins->shield) UI::Ins->shield->OnShow();
}
// Falls back to 1, so without a game manager the remainders of `lv - 1` in Awake stay at 0 instead
// of going negative.
int32_t SavedLevel() {
    return GameManager::Ins ? GameManager::Ins->Level() : 1;
}
// Used for the claim's extra coins; the plain reward is paid through PayLevelReward in Load.
void PayCoins(int32_t coins) {
    if (GameManager::Ins) GameManager::Ins->SetCoins(GameManager::Ins->Coins() + coins);
}
void SetFill(engine::ui::Image* img, float fill) {
    if (img) img->SetFillAmount(fill);
}
}  // namespace

// Puts both bars one level back, so the entrance animation has a step to fill. At level 7 the
// ten-level bar starts at 0.6 with the text "60%"; at level 10 it starts at 0.9.
void LevelClear::Awake() {
    level = static_cast<float>(SavedLevel());
    const int32_t lv = LevelNumber();
    _currentPercent = static_cast<float>((lv - 1) % 10 * 10);
    SetFill(outfitLoad, static_cast<float>((lv - 1) % 10) / 10);
    ShowPercent(_currentPercent);
    // This value stays for a level divisible by four: three quarters are full and the last one is
    // filled by LoadBarProg.
    SetFill(levelLoad, 0.75f);
    if (lv % 4 != 0) {
        HideAllPoints();
        // HideAllPoints empties the bar too, so the fill has to be set after it. Level 6 gives 6 %
        // 4 = 2: fill 0.25, with points 0 and 1 lit.
        SetFill(levelLoad, static_cast<float>(lv % 4) * 0.25f - 0.25f);
        for (int32_t k = 0; k < lv % 4 && k < static_cast<int32_t>(points.size()); ++k)
            if (points[static_cast<size_t>(k)]) points[static_cast<size_t>(k)]->SetActive(true);
    }
    // Bound here rather than in OnShow, which runs for each showing and would add the listeners
    // again.
    if (next) next->onClick.AddListener([this] { Next(); });
    if (chest) chest->onClick.AddListener([this] { OpenChest(); });
    if (claim) claim->onClick.AddListener([this] { ClaimX5(); });
    if (auto* entrance = node().GetComponent<engine::clips::Animation>()) {
        entrance->SetEventHandler("LoadBarProg", [this] { LoadBarProg(); });
        entrance->SetEventHandler("LoadOutFit", [this] { LoadOutFit(); });
        entrance->SetEventHandler("SpawnCoin", [this] { SpawnCoin(); });
    }
}

void LevelClear::Update() {
    if (engine().input().GetDebugKeyDown("J")) {
        // Only the screen's copy of the level moves; the saved level and the coins stay as they
        // are. The offer flag is worked out again because Load, which normally sets it, does not
        // run.
        level += 1;
        rareOfferDue_ = LevelNumber() % 10 == 0 && opensRareCup;
        LoadOutFit();
    }
}

void LevelClear::OnShow() {
    Extension::Show(this);
    showing_ = true;
    paid_ = 0;
    if (GameController::Ins) GameController::Ins->ShowBgEnd();
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::LevelClear);
    Extension::Hide(Hud());
    Extension::Hide(claim);
    if (engine().random().Range(0, kClaimChance) == 1) Extension::Show(claim);
    // Has to follow the claim roll above: when the chest is ready, Load hides a claim button the
    // roll may have shown.
    Load();
}

void LevelClear::Load() {
    // Borrowed from the controller and kept, since ClaimX5 reads the reward from it later. Without
    // a rank the reward is 0 and the rank text and picture keep their last content.
    rank_ = GameController::Ins ? GameController::Ins->rank : nullptr;
    level = static_cast<float>(SavedLevel());
    const int32_t lv = LevelNumber();
    const int32_t reward = rank_ ? rank_->reward : 0;
    if (rank_) {
        if (rankTxt) rankTxt->SetText("RANK " + rank_->type);
        if (imgRank) {
            imgRank->SetSprite(rank_->spriteRank);
            imgRank->SetNativeSize();
        }
    }
    if (coinTxt) coinTxt->SetText(std::to_string(reward));
    if (matchTxt) {
        const GameController* gc = GameController::Ins;
        const int32_t match = gc && gc->gamePlay ? gc->gamePlay->totalPercent() : 0;
        matchTxt->SetText(std::to_string(match) + "% match");
    }
    if (levelTxt) {
        // Room for any 32-bit number with sign and terminator. Level 7 reads "07", level 123 reads
        // "123".
        char text[16];
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(lv));
        levelTxt->SetText(text);
    }
    // Saved with the level-up, so leaving the game here cannot pay this level twice.
    if (GameManager::Ins) GameManager::Ins->PayLevelReward(reward);
    paid_ += reward;
    rareOfferDue_ = lv % 10 == 0 && opensRareCup;
    // The first level of a new group of ten: the bar and text may still stand at 100% from the
    // level before, so they go back to zero and then fill to 10%.
    if (lv % 10 == 1) {
        _currentPercent = 0;
        SetFill(outfitLoad, 0);
        if (percentTxt) percentTxt->SetText("0%");
    }
    const bool chestReady =
        offersChest && GameManager::Ins && GameManager::Ins->NumberKey() == kChestKeys;
    if (chestReady) {
        Extension::Show(chest);
        Extension::Hide(claim);
    } else {
        Extension::Hide(chest);
    }
}

void LevelClear::HideAllPoints() {
    SetFill(levelLoad, 0);
    for (auto* p : points)
        if (p) p->SetActive(false);
}

// Lights this level's point, fills the bar to it, then pops in the point after it. Level 6 gives p
// = 2: point index 1 lights, the bar runs to 0.5 and point index 2 pops in. Level 8 gives p = 4:
// index 3 lights, the bar fills up and index 4, the star marker, pops in and lights.
void LevelClear::LoadBarProg() {
    const int32_t a = LevelNumber() % 4;
    int32_t p = 4;
    float target = 1;
    if (a != 0) {
        p = a;
        target = static_cast<float>(a) * 0.25f;
        if (a == 1) SetFill(levelLoad, 0);
    }
    // The first level of a group of four clears the last group's points; this must come before its
    // own point is lit.
    if (p == 1) HideAllPoints();
    if (p - 1 < static_cast<int32_t>(points.size()) && points[static_cast<size_t>(p - 1)])
        points[static_cast<size_t>(p - 1)]->SetActive(true);
    if (!levelLoad || !EffectTween::Ins) return;
    EffectTween::Ins->FillAmount(
        *levelLoad, target,
        [this, p] {
            if (p >= static_cast<int32_t>(points.size())) return;
            PointLevelClear* point = points[static_cast<size_t>(p)];
            if (!point) return;
            if (EffectTween::Ins) EffectTween::Ins->ShowButton(point->node());
            if (p == 4) point->SetActive(true);
        },
        fillSeconds);
}

// A remainder of 0 means a full bar, not an empty one: level 13 fills to 0.3 and level 20 to 1.
void LevelClear::LoadOutFit() {
    const int32_t rest = LevelNumber() % 10;
    const float target = rest == 0 ? 1 : static_cast<float>(rest) / 10;
    // A percent count still running would write the same text in turn with the new one.
    StopRoutine(percent_);
    percent_ = StartRoutine(InsPercentText(target * 100));
    if (!outfitLoad || !EffectTween::Ins) return;
    EffectTween::Ins->FillAmount(
        *outfitLoad, target,
        [this] {
            // The popup layer holds one popup at a time: over the chest, the offer waits for
            // the way on.
            if (!rareOfferDue_ || !showing_ || !UI::Ins || !UI::Ins->popup ||
                UI::Ins->popup->OpenPopupName())
                return;
            // Cleared before the popup is asked for, so Next does not offer it a second time.
            rareOfferDue_ = false;
            // The popup layer refuses it when no rare reward is left.
            UI::Ins->popup->OnShow(UI::Ins->popup->unclockRareCup);
        },
        fillSeconds);
}

void LevelClear::ShowPercent(float percent) {
    if (percentTxt) percentTxt->SetText(std::to_string(static_cast<int32_t>(percent)) + "%");
}

// Counts for about a second of frame time. `_currentPercent` stays at the start value until the
// end, so from 60 to 70 the text reads 65% at s = 0.5. The last pass has s above 1, and the clamp
// makes it land exactly on the target. A run stopped early leaves the start value for the next
// one.
engine::Routine LevelClear::InsPercentText(float target) {
    float s = 0;
    while (s <= 1) {
        s += engine().time().deltaTime;
        ShowPercent(_currentPercent + (target - _currentPercent) * std::min(s, 1.0f));
        co_await engine::NextFrame{};
    }
    _currentPercent = target;
}

engine::Vec3 LevelClear::CoinStart() const {
    const engine::Vec3 at = rewardCoin ? Extension::WorldPoint(*rewardCoin) : engine::Vec3{};
    return {at.x - coinStartOffset, at.y, at.z};
}

void LevelClear::SpawnCoin() {
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->InsCoin(CoinStart(), true);
}

void LevelClear::ClaimX5() {
    // One video at a time: a second press while it plays would pay twice.
    if (claimPending_) return;
    // Set before the request, because the answer can come during the call: with no ad manager
    // `done(false)` runs at once, and setting the flag afterwards would leave the button blocked.
    claimPending_ = true;
    RequestRewardedVideo([this](bool earned) {
        claimPending_ = false;
        if (!earned) return;
        Extension::Hide(claim);
        // Comes on top of the reward already paid: with a reward of 20 the claim adds 100, and
        // `paid_` ends at 120.
        const int32_t extra = kClaimFactor * (rank_ ? rank_->reward : 0);
        // Must come before InsCoin, whose count-up takes the saved total as its end when it
        // starts.
        PayCoins(extra);
        paid_ += extra;
        if (GameController::Ins && GameController::Ins->coinsHolder)
            GameController::Ins->coinsHolder->InsCoin(CoinStart(), true, [this] { Next(); });
    });
}

// The screen stays showing beneath the chest popup. If the chest is not offered or there is no
// popup layer, the button acts like `next`.
void LevelClear::OpenChest() {
    if (offersChest && UI::Ins && UI::Ins->popup) {
        UI::Ins->popup->OnShow(UI::Ins->popup->chest);
        return;
    }
    Next();
}

void LevelClear::Leave() {
    // With this off, a bar fill that ends later opens no offer and a late Next from a coin flight
    // returns early.
    showing_ = false;
    Extension::Hide(this);
}

void LevelClear::Next() {
    // The claimed coins' flight ends in a second Next when the player has already left.
    if (!showing_) return;
    // The rare cup popup over this screen leads on itself.
    if (UI::Ins && UI::Ins->popup && Extension::IsShown(UI::Ins->popup->unclockRareCup)) return;
    // The exchange stands first so that the flag is cleared even if another popup is open; the
    // offer is then dropped and the way on continues.
    if (std::exchange(rareOfferDue_, false) && UI::Ins && UI::Ins->popup &&
        !UI::Ins->popup->OpenPopupName()) {
        UI::Ins->popup->OnShow(UI::Ins->popup->unclockRareCup);
        // The popup may have refused to open, so the screen only waits if it is really there.
        if (Extension::IsShown(UI::Ins->popup->unclockRareCup)) return;
    }
    showing_ = false;
    Extension::Hide(this);
    ShowShield();
    GameController* gc = GameController::Ins;
    const int32_t lv = LevelNumber();
    // The interstitial gets no follow-up action, so the code goes on without waiting for it to
    // close. Level 7 skips this block, level 6 asks for an ad and goes on to the next level, and
    // level 8 can lead to the star level instead.
    if (lv % 2 == 0) {
        RequestInterstitial();
        UIGamePlay* screens = Screens();
        if (lv % 4 == 0 && leadsToStarLevel && screens && screens->startStar) {
            screens->startStar->OnShow();
            // Returns before InsLevel and LoadLevel, so neither runs here on the way into a star
            // level.
            return;
        }
        ShowShield();
    }
    if (GameManager::Ins) GameManager::Ins->InsLevel();
    if (gc) {
        gc->LoadLevel();
        gc->ShowBgPlay();
    }
}
