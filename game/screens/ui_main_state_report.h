#pragma once
#include <nlohmann/json.hpp>

/// `main`: {levelTxt, totalLid, lineColors: [{shown, fill, color}], ...} of UIMain on the scene.
void ReportMainState(nlohmann::ordered_json& state);
