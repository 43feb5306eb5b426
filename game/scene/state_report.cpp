#include "game/scene/game_scene.h"
#include "game/state/game_manager.h"
#include "game/state/progress_state_report.h"

// One line per area; each area reports its own members.
void ReportGameState(engine::Engine& /*engine*/, nlohmann::ordered_json& state) {
    if (GameManager::Ins) ReportProgressState(*GameManager::Ins, state);
}
