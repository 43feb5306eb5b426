#pragma once
#include <nlohmann/json.hpp>

/// `decoration`: {shown, isRolling, scrollEnabled, page, lists: [{type, price, numberRandom,
/// randomShown, cells: [{id, unlocked, active}]}]} of the shop on the scene.
void ReportDecorationState(nlohmann::ordered_json& state);
