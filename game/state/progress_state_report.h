#pragma once
#include <nlohmann/json.hpp>

class GameManager;

/// Writes the saved progress into a control channel snapshot: the settings and counters by
/// their field names, `listItem` (13 slots, all nine fields), `listCup` and `listLid` (each
/// `{id, isUnlocked, isUsed}`).
void ReportProgressState(const GameManager& manager, nlohmann::ordered_json& state);
