/*
 * Offers one cup or lid between levels and settles how play goes on. OnShow copies the offer and
 * draws it, and from there one of two buttons leads out. The unlock path runs from the video
 * through Unlock and LeaveLevel to the reward clip and Reward; the skip path runs through
 * LeaveLevel and the closing clip; both end in Skip, which closes the popup. LeaveLevel has to run
 * before OnHide, because OnHide reads the saved level to see whether a star level begins.
 */
#include "game/screens/unclock_rare_cup.h"

#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "game/results/level_clear.h"
#include "game/results/result_ads.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/simulation/gob_controller.h"
#include "game/state/game_manager.h"

namespace {
// Star levels come after every fourth level.
constexpr int32_t kStarEvery = 4;

UIGamePlay* Screens() {
    return UI::Ins ? UI::Ins->gamePlay : nullptr;
}
int32_t SavedLevel() {
    return GameManager::Ins ? GameManager::Ins->Level() : 1;
}
}  // namespace

std::string UnclockRareCup::ArtOf(int32_t id) {
    const GameManager* gm = GameManager::Ins;
    if (!gm || id < 0) return {};
    const size_t i = static_cast<size_t>(id);
    // The id indexes either table as it stands, with no shift for lids: 10 reads cupDatas[10] and
    // 11 reads lidDatas[11].
    if (IsCup(id)) return i < gm->cupData.cupDatas.size() ? gm->cupData.cupDatas[i].cupSr : "";
    return i < gm->lidData.lidDatas.size() ? gm->lidData.lidDatas[i].lidSr : "";
}

void UnclockRareCup::Awake() {
    if (!animation) animation = node().GetComponent<engine::clips::Animation>();
    if (animation) {
        animation->SetEventHandler("Reward", [this] { Reward(); });
        animation->SetEventHandler("Skip", [this] { Skip(); });
    }
    if (unlockBtn) unlockBtn->onClick.AddListener([this] { UnlockReward(); });
    if (skipBtn) skipBtn->onClick.AddListener([this] { PressSkip(); });
}

void UnclockRareCup::OnShow() {
    IPopup::OnShow();
    leaving_ = false;
    SetChoosable(true);
    // A copy, so that Unlock grants the item that was shown even if the screen's idReward changes
    // meanwhile.
    if (const UIGamePlay* screens = Screens()) _idReward = screens->idReward;
    if (rewardImg) {
        rewardImg->SetSprite(ArtOf(_idReward));
        rewardImg->SetNativeSize();
    }
    for (engine::Node* part : cupParts)
        if (part) part->SetActive(IsCup(_idReward));
}

void UnclockRareCup::OnHide() {
    IPopup::OnHide();
    // Read afresh, since LeaveLevel may have called InsLevel in between. Level 8 gives 8 % 4 = 0
    // and goes on to the star level; level 10 gives 2 and stops here.
    if (SavedLevel() % kStarEvery != 0) return;
    if (UIGamePlay* screens = Screens()) Extension::Show(screens->startStar);
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::LoadingStar);
    if (GameController::Ins && GameController::Ins->gamePlay)
        GameController::Ins->gamePlay->SpawnStarLevel();
}

void UnclockRareCup::UnlockReward() {
    // A pending video blocks a second request but not PressSkip, which tests leaving_ alone.
    if (leaving_ || videoPending_) return;
    videoPending_ = true;
    RequestRewardedVideo([this](bool earned) {
        // Cleared before the checks below, so that an unearned video leaves the button ready for
        // another try.
        videoPending_ = false;
        // Skipped while the video played: that choice stands.
        if (!earned || leaving_ || !Extension::IsShown(this)) return;
        leaving_ = true;
        // Saved before the level moves on: a run ended during the clip keeps the watched reward.
        Unlock();
        LeaveLevel();
        PlayClip("RareCupUnlockReward", &UnclockRareCup::Reward);
    });
}

void UnclockRareCup::PressSkip() {
    if (leaving_) return;
    leaving_ = true;
    LeaveLevel();
    PlayClip("RareCupUnlockClose", &UnclockRareCup::Skip);
}

void UnclockRareCup::Unlock() {
    if (GameManager* gm = GameManager::Ins) {
        if (IsCup(_idReward))
            gm->ChangeCup(_idReward);
        else
            gm->ChangeLid(_idReward);
    }
}

void UnclockRareCup::Reward() {
    // Unlock has already run in the video's answer, so this draw cannot change what was granted.
    // GetSprite then puts the cup and lid now in use on the playing cup.
    if (UIGamePlay* screens = Screens()) screens->GetRandomRareCup();
    if (GameController::Ins && GameController::Ins->GobGroup)
        GameController::Ins->GobGroup->GetSprite();
    Skip();
}

void UnclockRareCup::Skip() {
    if (animation) animation->Stop();
    // A popup that is already closed is not closed a second time.
    if (!Extension::IsShown(this)) return;
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnHide(this);
}

void UnclockRareCup::LeaveLevel() {
    UIGamePlay* screens = Screens();
    if (screens && screens->levelClear) screens->levelClear->Leave();
    GameController* gc = GameController::Ins;
    const bool starsBuilt = screens && screens->levelClear && screens->levelClear->leadsToStarLevel;
    // At level 8, with leadsToStarLevel set and doneStar clear, no level is loaded here: the cup
    // is hidden and OnHide starts the star level. Once doneStar is set, the same level 8 takes the
    // branch below and moves on.
    const bool starDue = starsBuilt && SavedLevel() % kStarEvery == 0 && !(gc && gc->doneStar);
    if (!starDue) {
        // A finished star run leaves its music behind it.
        if (gc && gc->doneStar && AudioManager::Ins) AudioManager::Ins->PlayRandomOrdinaryTrack();
        // Cleared only after starDue and the music have read it.
        if (gc) gc->doneStar = false;
        if (screens) Extension::Hide(screens->starLevel);
        if (GameManager::Ins) GameManager::Ins->InsLevel();
        if (gc) {
            gc->LoadLevel();
            gc->ShowBgPlay();
        }
        return;
    }
    if (screens && screens->main) screens->main->HideAllLineColor();
    if (gc && gc->GobGroup) gc->GobGroup->HideAll();
}

void UnclockRareCup::PlayClip(const char* name, void (UnclockRareCup::*end)()) {
    // The choice is made: the buttons look it while the popup leaves.
    SetChoosable(false);
    // The method passed as end is the one the clip's own event calls, so the popup closes along
    // the same path with or without the clip.
    if (!animation || !animation->Play(name)) (this->*end)();
}

void UnclockRareCup::SetChoosable(bool on) {
    for (engine::ui::Button* b : {unlockBtn, skipBtn})
        if (b) b->SetInteractable(on);
}

void UnclockRareCup::OnCloned(const engine::CloneMap& map) {
    rewardImg = map.Map(rewardImg);
    unlockBtn = map.Map(unlockBtn);
    skipBtn = map.Map(skipBtn);
    animation = map.Map(animation);
    // Taken by reference, so the mapped pointer is written back into the list.
    for (auto*& part : cupParts) part = map.Map(part);
}
