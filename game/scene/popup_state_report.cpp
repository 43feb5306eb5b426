/*
 * Reports the rare offer, the settings and the coin counter independently of each other. One that
 * does not exist leaves its key out, so a reader can tell missing from hidden. Where a popup keeps
 * its own copy of a value, the report chooses between the copy and its source.
 */
#include "game/scene/popup_state_report.h"

#include "engine/ui/text.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/extension.h"
#include "game/screens/setting.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/state/game_manager.h"

using json = nlohmann::ordered_json;

void ReportPopupState(json& state) {
    const UIPopup* popup = UI::Ins ? UI::Ins->popup : nullptr;
    // A non-null popup here proves that UI::Ins exists, so the body uses it untested.
    if (const UnclockRareCup* rare = popup ? popup->unclockRareCup : nullptr) {
        const bool shown = Extension::IsShown(rare);
        // The offer on the card while it shows, else the one the next showing takes.
        const UIGamePlay* screens = UI::Ins->gamePlay;
        // Falls to -1 when the card is hidden and there are no in-game screens to ask.
        const int32_t offer = shown ? rare->_idReward : screens ? screens->idReward : -1;
        state["unclockRareCup"] = {{"shown", shown}, {"idReward", offer}};
    }
    if (const Setting* setting = popup ? popup->setting : nullptr) {
        // Before its first showing the popup has no copies yet: the saved values stand in.
        const GameManager* gm = GameManager::Ins;
        // Without a manager the copies are used even before the popup wakes, so gm is never null
        // where it is read below.
        const bool copies = setting->awake() || !gm;
        state["setting"] = {
            {"shown", Extension::IsShown(setting)},
            {"isTilt", copies ? setting->isTilt : gm->IsTilt()},
            {"isSound", copies ? setting->isSound : gm->IsOnSound()},
            {"isVibra", copies ? setting->isVibra : gm->IsVibration()},
        };
    }
    if (const Coins* coins = GameController::Ins ? GameController::Ins->coinsHolder : nullptr)
        state["coinCounter"] = {{"shown", Extension::IsShown(coins)},
                                {"text", coins->coinText ? coins->coinText->text() : ""}};
}
