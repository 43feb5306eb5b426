#pragma once
#include <nlohmann/json.hpp>

/// The check screen (`check`) and the level clear screen (`levelClear`) for the control
/// channel's state.
void ReportResultsState(nlohmann::ordered_json& state);
