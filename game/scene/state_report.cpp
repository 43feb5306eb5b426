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
void ReportGameState(engine::Engine& engine, nlohmann::ordered_json& state) {
    if (GameManager::Ins) ReportProgressState(*GameManager::Ins, state);
    ReportFlowState(state);
    ReportPopupState(state);
    ReportResultsState(state);
    ReportStarState(state);
    ReportLiquidState(state);
    ReportAdsState(state);
    ReportMainState(state);
    ReportDecorationState(state);
    ReportChestState(state);
    ReportPlayState(engine, state);
    ReportAudioState(state);
}
