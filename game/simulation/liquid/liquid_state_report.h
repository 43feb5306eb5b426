#pragma once
#include <nlohmann/json.hpp>

/// Adds `liquid` (store size, live drops in all and by colour, the last census), `pool` (per
/// template name: copies made and copies counted) and `miniGobs` (per preview cup: its target
/// percents and the pieces it shows) to the control channel's state.
void ReportLiquidState(nlohmann::ordered_json& state);
