/*
 * Shows the picture of the lid a chest's idReward names and leaves by way of a clip: the button
 * plays "LidUnlockClose", whose "Close" event hides the popup, and a clip that cannot play has it
 * hidden at once.
 */
#include "game/screens/unclock_lid.h"

#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/screens/chest.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/state/game_manager.h"

void UnclockLid::Awake() {
    animation = node().GetComponent<engine::clips::Animation>();
    if (getIt) getIt->onClick.AddListener([this] { GetIt(); });
    // Only this popup goes: the chest stays open beneath it.
    if (animation) animation->SetEventHandler("Close", [this] { IPopup::OnHide(); });
}

void UnclockLid::OnShow() {
    IPopup::OnShow();
    const Chest* chest = UI::Ins && UI::Ins->popup ? UI::Ins->popup->chest : nullptr;
    shownLid_ = chest ? chest->idReward : -1;
    if (!lidImg || !GameManager::Ins) return;
    const auto& lids = GameManager::Ins->ListLid();
    // Without a chest the id is -1 and stops here, as does one past the table; the image then
    // keeps its former sprite.
    if (shownLid_ < 0 || shownLid_ >= static_cast<int32_t>(lids.size())) return;
    lidImg->SetSprite(lids[static_cast<size_t>(shownLid_)].lidSr);
    lidImg->SetNativeSize();
}

void UnclockLid::GetIt() {
    if (animation && animation->Play("LidUnlockClose")) return;
    IPopup::OnHide();
}
