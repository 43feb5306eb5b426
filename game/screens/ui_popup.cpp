/*
 * Opens and closes popups inside one shared layer. OnShow shows the layer, then the popup, then
 * stops the level's bonuses; OnHide hides them in the same order, brings the coin counter back and
 * restarts the bonuses. Setting closes itself through OnHide here, so it need not repeat these
 * steps.
 */
#include "game/screens/ui_popup.h"

#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/results/coins.h"
#include "game/screens/chest.h"
#include "game/screens/decoration.h"
#include "game/screens/extension.h"
#include "game/screens/remove_ads_popup.h"
#include "game/screens/setting.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/unclock_lid.h"
#include "game/screens/unclock_rare_cup.h"

namespace {
GamePlay* CurrentGamePlay() {
    return GameController::Ins ? GameController::Ins->gamePlay : nullptr;
}
}  // namespace

void UIPopup::OnShow(IPopup* obj) {
    if (!obj) return;
    if (obj == unclockRareCup) {
        UIGamePlay* screens = UI::Ins ? UI::Ins->gamePlay : nullptr;
        // Must come before the idReward test: the offered item may have been unlocked since, and a
        // new draw may find nothing and give -1.
        if (screens) screens->RefreshRareOffer();
        // Nothing left to offer: leave everything as it is.
        if (!screens || screens->idReward == -1) return;
    }
    Extension::Show(this);
    obj->OnShow();
    if (GamePlay* gp = CurrentGamePlay()) gp->StopBonus();
}

void UIPopup::OnHide(IPopup* obj) {
    Extension::Hide(this);
    if (obj) obj->OnHide();
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->OnShow();
    if (GamePlay* gp = CurrentGamePlay()) gp->Bonus();
}

const char* UIPopup::OpenPopupName() const {
    if (!Extension::IsShown(this)) return nullptr;
    // Topmost first: the lid popup opens over the chest.
    const std::pair<const IPopup*, const char*> order[] = {
        {unclockLid, "unclockLid"}, {unclockRareCup, "unclockRareCup"},
        {chest, "chest"},           {decoration, "decoration"},
        {setting, "setting"},       {removeAds, "removeAds"}};
    // Several popups can be shown at once; the first hit in this order wins, so a chest with the
    // lid popup over it gives "unclockLid".
    for (const auto& [popup, name] : order)
        if (Extension::IsShown(popup)) return name;
    return nullptr;
}
