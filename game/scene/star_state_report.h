#pragma once
#include <nlohmann/json.hpp>

/// The star level's screens for the control channel's state: `startStar` ({shown}) and
/// `starLevel` (the cycle copy, the claim, the line's fill, every cell and the shown buttons).
void ReportStarState(nlohmann::ordered_json& state);
