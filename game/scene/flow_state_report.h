#pragma once
#include <nlohmann/json.hpp>

/// Writes the level flow into a control channel snapshot: `gameController` (flags, wave, scale,
/// the working slot list, the rank's type), `gamePlay` (point and bonus timer), `screens` (every
/// screen and popup by field name: shown or not), `popup` (the open popup's field name or null)
/// `idReward` (the rare reward on offer, -1 none) and `coinText` (the number the counter shows).
void ReportFlowState(nlohmann::ordered_json& state);
