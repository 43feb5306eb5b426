/*
 * Assembles the game's state report from a fixed table of areas, each pairing a name with a
 * function that writes into one shared JSON object. ReportGameState walks the table from top to
 * bottom and passes the same object to each entry, so areas must not reuse one another's keys. The
 * JSON type keeps insertion order, so the table's order also decides the order of new keys in the
 * output.
 */
#include "game/ads/ads_control.h"
#include "game/audio/audio_state_report.h"
#include "game/results/results_state_report.h"
#include "game/scene/flow_state_report.h"
#include "game/scene/game_scene.h"
#include "game/scene/play_state_report.h"
#include "game/scene/popup_state_report.h"
#include "game/scene/star_state_report.h"
#include "game/screens/chest_state_report.h"
#include "game/screens/decoration_state_report.h"
#include "game/screens/ui_main_state_report.h"
#include "game/simulation/liquid/liquid_state_report.h"
#include "game/state/game_manager.h"
#include "game/state/progress_state_report.h"

// One line per area; each area reports its own members.
const std::vector<GameStateArea>& GameStateAreas() {
    using engine::Engine;
    using Json = nlohmann::ordered_json;
    // Built on the first call and kept for the program's life, which makes the returned reference
    // valid for callers to hold.
    static const std::vector<GameStateArea> areas = {
        {"progress",
         [](Engine&, Json& s) {
             // With no game manager yet, the progress area adds nothing.
             if (GameManager::Ins) ReportProgressState(*GameManager::Ins, s);
         }},
        {"flow", [](Engine&, Json& s) { ReportFlowState(s); }},
        {"popup", [](Engine&, Json& s) { ReportPopupState(s); }},
        {"results", [](Engine&, Json& s) { ReportResultsState(s); }},
        {"star", [](Engine&, Json& s) { ReportStarState(s); }},
        {"liquid", [](Engine&, Json& s) { ReportLiquidState(s); }},
        {"ads", [](Engine&, Json& s) { ReportAdsState(s); }},
        {"main", [](Engine&, Json& s) { ReportMainState(s); }},
        {"decoration", [](Engine&, Json& s) { ReportDecorationState(s); }},
        {"chest", [](Engine&, Json& s) { ReportChestState(s); }},
        {"play", [](Engine& e, Json& s) { ReportPlayState(e, s); }},
        {"audio", [](Engine&, Json& s) { ReportAudioState(s); }},
    };
    return areas;
}

void ReportGameState(engine::Engine& engine, nlohmann::ordered_json& state) {
    for (const GameStateArea& area : GameStateAreas()) area.report(engine, state);
}
