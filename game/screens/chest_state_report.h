#pragma once
#include <nlohmann/json.hpp>

/// `chest`: {shown, idReward, isRewarded, countGetKeys, keysShown, offerShown, items: [{isPressed,
/// value, lid}]} and `unclockLid`: {shown, lid} of the popup layer.
void ReportChestState(nlohmann::ordered_json& state);
