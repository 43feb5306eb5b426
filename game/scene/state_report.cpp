#include "game/scene/game_scene.h"

void ReportGameState(engine::Engine& /*engine*/, nlohmann::ordered_json& /*state*/) {}
