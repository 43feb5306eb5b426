#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

/// The play world's members of the control channel's `state`: `cup`, `gravity`, `bonuses`,
/// `keyHolder`, `seedPieces` and `toppingPieces`.
void ReportPlayState(engine::Engine& engine, nlohmann::ordered_json& state);
