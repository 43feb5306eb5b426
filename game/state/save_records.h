#pragma once
// JSON form of the saved records: one member per field, named as the field, in declared order.
// Reading is strict: a missing member or one of the wrong kind throws, so damage is noticed.
#include <nlohmann/json.hpp>

#include "game/levels/item.h"
#include "game/state/content_tables.h"

void to_json(nlohmann::ordered_json& j, const Item& item);
void from_json(const nlohmann::ordered_json& j, Item& item);
void to_json(nlohmann::ordered_json& j, const CupDataItem& cup);
void from_json(const nlohmann::ordered_json& j, CupDataItem& cup);
void to_json(nlohmann::ordered_json& j, const LidDataItem& lid);
void from_json(const nlohmann::ordered_json& j, LidDataItem& lid);
