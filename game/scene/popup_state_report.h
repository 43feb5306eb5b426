#pragma once
#include <nlohmann/json.hpp>

/// Writes the rare offer (`unclockRareCup`: shown, the offer it holds), the settings popup
/// (`setting`: shown and its three switches) and the coin counter (`coinCounter`: shown, the
/// text it shows) into a control channel snapshot.
void ReportPopupState(nlohmann::ordered_json& state);
