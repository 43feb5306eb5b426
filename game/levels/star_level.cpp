#include "game/levels/star_level.h"

#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/mini_gob.h"
#include "game/levels/reward_item.h"
#include "game/results/coins.h"
#include "game/results/result_ads.h"
#include "game/screens/effect_tween.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/shield.h"
#include "game/state/game_manager.h"

namespace {
// The line grows this much per cell.
constexpr float kLineStep = 0.33f;
// Cells of a cycle; the mystery box is the cell after them.
constexpr int32_t kCycle = 3;
constexpr int32_t kMysticBox = 3;
constexpr int32_t kCoinStep = 500;
constexpr int32_t kCoinStepX5 = 2500;
// One in this many showings offers claim and claimx5 instead of getIt.
constexpr int kClaimChance = 5;

int32_t SavedNumberLevelStar() {
    return GameManager::Ins ? GameManager::Ins->NumberLevelStar() : 0;
}
void SetFill(engine::ui::Image* img, float fill) {
    if (img) img->SetFillAmount(fill);
}
}  // namespace

void StarLevel::Awake() {
    numberLevelStar = SavedNumberLevelStar();
    if (numberLevelStar > 0) {
        SetFill(line, static_cast<float>(numberLevelStar - 1) * kLineStep);
        for (int32_t k = 0; k <= numberLevelStar; ++k) LightCell(k);
    }
    if (claim) claim->onClick.AddListener([this] { Claim(); });
    if (getIt) getIt->onClick.AddListener([this] { Claim(); });
    if (claimx5) claimx5->onClick.AddListener([this] { ClaimX5(); });
    if (auto* entrance = node().GetComponent<engine::clips::Animation>())
        entrance->SetEventHandler("Excute", [this] { Excute(); });
}

void StarLevel::Update() {
    if (!engine().input().GetDebugKeyDown("O")) return;
    numberLevelStar = numberLevelStar + 1 > kCycle - 1 ? 0 : numberLevelStar + 1;
    if (GameManager::Ins) GameManager::Ins->SetNumberLevelStar(numberLevelStar);
    OnShow();
}

void StarLevel::OnShow() {
    Extension::Show(this);
    // The HUD's pour buttons would stay pressable under the screen; the next level shows it.
    if (UI::Ins && UI::Ins->gamePlay) Extension::Hide(UI::Ins->gamePlay->main);
    // Like the other result screens, on the result background; the targets just played leave
    // with the cup.
    if (GameController* gc = GameController::Ins) {
        gc->ShowBgEnd();
        for (int i = 0; i < kCycle; ++i)
            if (MiniGob* cup = gc->PreviewCup(i)) cup->ResetPos();
    }
    isClaimed = false;
    isClaimX5 = false;
    LoadNumberForList();
    ShowButton();
    numberLevelStar = SavedNumberLevelStar();
    if (numberLevelStar == 0) ResetRewardItems();
    ShowReward(numberLevelStar * kCoinStep + kCoinStep);
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::StarLevelDone);
}

void StarLevel::LoadNumberForList() {
    const int32_t first = GameManager::Ins ? GameManager::Ins->NumTxtStar() : 1;
    for (int32_t k = 0; k < kCycle && k < static_cast<int32_t>(rewardItems.size()); ++k) {
        RewardItem* cell = rewardItems[static_cast<size_t>(k)];
        if (cell && cell->numberTxt) cell->numberTxt->SetText(std::to_string(first + k));
    }
}

void StarLevel::ShowButton() {
    const bool offerX5 =
        engine().random().Range(0, kClaimChance) == 1 && numberLevelStar != kCycle - 1;
    if (offerX5) {
        Extension::Show(claim);
        Extension::Show(claimx5);
        Extension::Hide(getIt);
    } else {
        Extension::Show(getIt);
        Extension::Hide(claimx5);
        Extension::Hide(claim);
    }
}

void StarLevel::ResetRewardItems() {
    SetFill(line, 0);
    for (RewardItem* cell : rewardItems)
        if (cell) cell->SetActive(false);
}

void StarLevel::ShowReward(int32_t coins) {
    if (rewardTxt) rewardTxt->SetText(std::to_string(coins));
}

void StarLevel::LightCell(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(rewardItems.size())) return;
    if (RewardItem* cell = rewardItems[static_cast<size_t>(index)]) cell->SetActive(true);
}

void StarLevel::Excute() {
    const int32_t earned = numberLevelStar;
    if (earned == 0 || !line || !EffectTween::Ins) {
        LightCell(earned);
        return;
    }
    EffectTween::Ins->FillAmount(
        *line, static_cast<float>(earned) * kLineStep, [this, earned] { LightCell(earned); },
        fillSeconds);
}

void StarLevel::Claim() {
    if (isClaimed) return;
    isClaimed = true;
    // Every claim button goes: this showing has had its one claim.
    Extension::Hide(getIt);
    Extension::Hide(claim);
    Extension::Hide(claimx5);
    coinReward = numberLevelStar * kCoinStep + kCoinStep;
    StartRoutine(NextLevel());
}

void StarLevel::ClaimX5() {
    if (isClaimed || claimPending_) return;
    claimPending_ = true;
    RequestRewardedVideo([this](bool earned) {
        claimPending_ = false;
        // A normal claim made while the video played has already paid this showing.
        if (!earned || isClaimed) return;
        isClaimed = true;
        isClaimX5 = true;
        Extension::Hide(claimx5);
        Extension::Hide(claim);
        coinReward = numberLevelStar * kCoinStepX5 + kCoinStepX5;
        ShowReward(coinReward);
        StartRoutine(NextLevel());
    });
}

engine::Routine StarLevel::NextLevel() {
    // Saved with the level-up, so leaving before it cannot pay this star level twice.
    if (GameManager::Ins) GameManager::Ins->PayLevelReward(coinReward);
    GameController* gc = GameController::Ins;
    if (gc && gc->coinsHolder) {
        const RewardItem* cell = numberLevelStar < static_cast<int32_t>(rewardItems.size())
                                     ? rewardItems[static_cast<size_t>(numberLevelStar)]
                                     : nullptr;
        const engine::Vec3 from = cell ? Extension::WorldPoint(cell->node()) : engine::Vec3{};
        gc->coinsHolder->InsCoin(from, true);
    }
    co_await engine::WaitSeconds{claimSeconds};
    if (numberLevelStar == kCycle - 1) {
        if (line && EffectTween::Ins)
            EffectTween::Ins->FillAmount(
                *line, 1, [this] { StartRoutine(ShowMysticBox()); }, fillSeconds);
        else
            StartRoutine(ShowMysticBox());
    }
    numberLevelStar += 1;
    int32_t firstCell = GameManager::Ins ? GameManager::Ins->NumTxtStar() : 1;
    if (numberLevelStar > kCycle - 1) {
        firstCell += 3;
        numberLevelStar = 0;
    }
    // Saved with the level-up and the coins: a kill before it replays this star level whole.
    if (GameManager::Ins) GameManager::Ins->CountStarLevel(numberLevelStar, firstCell);
    // The end of a cycle leads on through the mystery box.
    if (numberLevelStar == 0) co_return;
    if (isClaimX5)
        LeadOn();
    else
        RequestInterstitial([this] { LeadOn(); });
}

engine::Routine StarLevel::ShowMysticBox() {
    LightCell(kMysticBox);
    co_await engine::WaitSeconds{mysticBoxSeconds};
    OpenMysticBox();
}

void StarLevel::OpenMysticBox() {
    UIPopup* popups = UI::Ins ? UI::Ins->popup : nullptr;
    if (opensRareCup && popups && popups->unclockRareCup) {
        popups->OnShow(popups->unclockRareCup);
        // Opened: its closing leads on. Refused (nothing left to offer): lead on here.
        if (Extension::IsShown(popups->unclockRareCup)) return;
    }
    LeadOn();
}

void StarLevel::LeadOn() {
    if (!Extension::IsShown(this)) return;
    if (UI::Ins && UI::Ins->shield) UI::Ins->shield->OnShow();
    GameController* gc = GameController::Ins;
    // The run is over: a later rare offer must not take it for a just finished one.
    if (gc) gc->doneStar = false;
    if (GameManager::Ins) GameManager::Ins->InsLevel();
    if (AudioManager::Ins) AudioManager::Ins->PlayRandomOrdinaryTrack();
    if (gc) {
        gc->LoadLevel();
        gc->ShowBgPlay();
    }
    Extension::Hide(this);
}
