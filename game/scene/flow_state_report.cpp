/*
 * Copies the level flow into a JSON snapshot from two singletons, the game controller and the UI,
 * either of which may be absent. An absent singleton leaves its keys out, while a missing rank or
 * open popup is written as null. The JSON type keeps insertion order, so the order of the
 * assignments is the order a reader sees.
 */
#include "game/scene/flow_state_report.h"

#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "game/results/coins.h"
#include "game/results/level_clear.h"
#include "game/results/main_result.h"
#include "game/results/ui_check.h"
#include "game/screens/chest.h"
#include "game/screens/decoration.h"
#include "game/screens/extension.h"
#include "game/screens/setting.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/shield.h"
#include "game/state/save_records.h"

using json = nlohmann::ordered_json;

namespace {
void ReportController(const GameController& gc, json& state) {
    // A null list is reported as an empty array, so the key is there either way.
    json items = json::array();
    if (gc.listItem)
        for (const Item& item : *gc.listItem) items.push_back(item);
    // Only the x of the screen scale is reported. Both arms of the rank's choice are wrapped in
    // json because ?: needs one common type.
    state["gameController"] = {
        {"isPumping", gc.isPumping},    {"isChecking", gc.isChecking},
        {"isStar", gc.isStar},          {"waveStar", gc.WaveStar()},
        {"doneStar", gc.doneStar},      {"loseBefore", gc.loseBefore},
        {"isSafeArea", gc.isSafeArea},  {"scale", gc.SCALE_SIZE_SCREEN.x},
        {"listItem", std::move(items)}, {"rank", gc.rank ? json(gc.rank->type) : json(nullptr)},
    };
    // Unlike the rank, a missing GamePlay drops its whole key.
    if (const GamePlay* gp = gc.gamePlay)
        state["gamePlay"] = {
            {"totalPercent", gp->totalPercent()},
            {"numberBonus", gp->NumberBonus()},
            {"timeSpawnBonus", gp->timeSpawnBonus},
            {"isSpawningBonus", gp->IsSpawningBonus()},
        };
}

void ReportScreens(const UI& ui, json& state) {
    json screens = json::object();
    if (const UIGamePlay* g = ui.gamePlay) {
        screens["main"] = Extension::IsShown(g->main);
        screens["check"] = Extension::IsShown(g->check);
        screens["levelClear"] = Extension::IsShown(g->levelClear);
        screens["starLevel"] = Extension::IsShown(g->starLevel);
        screens["startStar"] = Extension::IsShown(g->startStar);
        // The stamp is reached through the HUD, so without a HUD it counts as not shown.
        screens["mainResult"] = g->main && Extension::IsShown(g->main->mainResult);
    }
    const UIPopup* p = ui.popup;
    // The layer is passed on before its own null test below, so IsShown has to accept a null
    // pointer.
    screens["popupLayer"] = Extension::IsShown(p);
    if (p) {
        screens["decoration"] = Extension::IsShown(p->decoration);
        screens["setting"] = Extension::IsShown(p->setting);
        screens["unclockLid"] = Extension::IsShown(p->unclockLid);
        screens["unclockRareCup"] = Extension::IsShown(p->unclockRareCup);
        screens["chest"] = Extension::IsShown(p->chest);
    }
    screens["shield"] = Extension::IsShown(ui.shield);
    // The object is moved from here, so a new screen has to be added above this line.
    state["screens"] = std::move(screens);
    const char* open = p ? p->OpenPopupName() : nullptr;
    // A null char pointer must not be turned into a JSON string, so the null is chosen by hand. No
    // popup layer and no open popup look the same to the reader.
    state["popup"] = open ? json(open) : json(nullptr);
    if (ui.gamePlay) state["idReward"] = ui.gamePlay->idReward;
}
}  // namespace

void ReportFlowState(json& state) {
    if (GameController::Ins) ReportController(*GameController::Ins, state);
    if (UI::Ins) ReportScreens(*UI::Ins, state);
    if (GameController::Ins && GameController::Ins->coinsHolder)
        state["coinText"] = GameController::Ins->coinsHolder->shown();
}
