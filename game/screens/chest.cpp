/*
 * Runs one opening of the chest popup, from reset to the step into the next level. OnShow resets
 * the chests and the per-opening state; a ChestItem spending the last key then calls
 * ChangeState(false), which offers a video the first time and starts the automatic close once one
 * has been earned. The close button and the automatic close both play the closing clip, whose
 * event calls Close, and Close hides the popup before asking the level clear screen for the next
 * level.
 */
#include "game/screens/chest.h"

#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/results/level_clear.h"
#include "game/results/result_ads.h"
#include "game/screens/chest_item.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"
#include "game/simulation/key_holder.h"
#include "game/state/game_manager.h"

namespace {
// Keys a watched video gives.
constexpr int32_t kVideoKeys = 3;

UIPopup* Popups() {
    return UI::Ins ? UI::Ins->popup : nullptr;
}
}  // namespace

void Chest::Awake() {
    if (close)
        close->onClick.AddListener([this] {
            if (animation)
                animation->Play("ChestPopupClose");
            else
                Close();
        });
    if (getKey) getKey->onClick.AddListener([this] { GetKeys(); });
    // Close hangs on the clip's event, so the popup stays shown until the closing clip reaches it.
    if (animation) animation->SetEventHandler("Close", [this] { Close(); });
}

void Chest::OnShow() {
    IPopup::OnShow();
    for (ChestItem* item : list)
        if (item) item->OnStart();
    GetReward();
    Extension::Show(groupKeys);
    Extension::Hide(getKey);
    Extension::Hide(leavingNote);
    // Reset per opening, which makes the video offer available again.
    countGetKeys = 0;
    RefreshKeys();
}

void Chest::OnHide() {
    IPopup::OnHide();
    // The lid popup lives in the same layer: it must not come back with the next popup.
    if (UIPopup* popups = Popups()) Extension::Hide(popups->unclockLid);
    // Keys were spent or won in here, so the HUD's own display has to read them again.
    const UIGamePlay* screens = UI::Ins ? UI::Ins->gamePlay : nullptr;
    if (screens && screens->main && screens->main->keyHolder)
        screens->main->keyHolder->OnChangeKey();
}

void Chest::GetReward() {
    isRewarded = false;
    idReward = -1;
    if (!GameManager::Ins) return;
    const auto& lids = GameManager::Ins->ListLid();
    // With lids 36 and 37 unlocked this picks 38. Positions beyond the lid table are skipped, and
    // idReward stays -1 if no locked lid is found.
    for (int32_t id = firstChestLid; id <= lastChestLid; ++id)
        if (id >= 0 && id < static_cast<int32_t>(lids.size()) &&
            !lids[static_cast<size_t>(id)].isUnlocked) {
            idReward = id;
            return;
        }
}

void Chest::ChangeState(bool state) {
    if (state) {
        Extension::Show(groupKeys);
        Extension::Hide(getKey);
        return;
    }
    // A video has already been earned in this opening, so its keys are the last and the popup
    // leaves by itself.
    if (countGetKeys != 0) {
        Extension::Hide(groupKeys);
        Extension::Show(leavingNote);
        StartRoutine(LoadNewLevel());
        return;
    }
    Extension::Show(getKey);
    Extension::Hide(groupKeys);
}

void Chest::GetKeys() {
    // One video at a time: a second tap while it plays would count twice.
    if (videoPending_) return;
    // Set before the request, so a callback that answers at once can still clear it.
    videoPending_ = true;
    RequestRewardedVideo([this](bool earned) {
        videoPending_ = false;
        // An unearned video leaves the offer in place and the count unchanged, so the player can
        // try again.
        if (!earned) return;
        ++countGetKeys;
        // Sets the total instead of adding to it; the offer appears as the last key is spent.
        if (GameManager::Ins) GameManager::Ins->SetNumberKey(kVideoKeys);
        Extension::Show(groupKeys);
        Extension::Hide(getKey);
        RefreshKeys();
    });
}

void Chest::RefreshKeys() {
    if (keyHolder) keyHolder->OnChangeKey();
}

void Chest::Close() {
    // A close button pressed during the automatic close ends the clip only once.
    if (!Extension::IsShown(this)) return;
    // Without a popup layer to do the hiding, the popup runs its own OnHide.
    if (UIPopup* popups = Popups())
        popups->OnHide(this);
    else
        OnHide();
    if (UI::Ins && UI::Ins->gamePlay && UI::Ins->gamePlay->levelClear)
        UI::Ins->gamePlay->levelClear->Next();
}

engine::Routine Chest::LoadNewLevel() {
    co_await engine::WaitSeconds{closeDelay};
    // A lid won by the last chest is shown in full before the chests go.
    co_await engine::WaitUntil{[] {
        UIPopup* popups = Popups();
        return !popups || !Extension::IsShown(popups->unclockLid);
    }};
    // If the clip starts, its event does the closing; otherwise Close is called directly, so the
    // player isn't left in the popup.
    if (animation && animation->Play("ChestPopupClose")) co_return;
    Close();
}
