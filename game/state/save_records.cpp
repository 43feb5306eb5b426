/*
 * Turns items, cups and lids into JSON objects and back through the to_json and from_json
 * overloads that nlohmann::json finds by argument-dependent lookup. The readers take their values
 * through small checked getters that throw std::runtime_error when a value does not fit. Each name
 * is spelled once in a writer and once in its reader, so the two must change together or saves
 * stop loading.
 */
#include "game/state/save_records.h"

using nlohmann::ordered_json;

namespace {

// The object test comes first because find on an array or a number also gives end(), which would
// be reported as a missing member. The result refers into j, so it must not outlive it.
const ordered_json& Member(const ordered_json& j, const char* name) {
    if (!j.is_object()) throw std::runtime_error("record is not a JSON object");
    auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(std::string("record has no \"") + name + "\"");
    return *it;
}

int32_t Int(const ordered_json& j, const char* name) {
    const auto& v = Member(j, name);
    if (!v.is_number_integer()) throw std::runtime_error(std::string(name) + " is not an integer");
    auto n = v.get<int64_t>();
    // Numbers above INT64_MAX wrap in get<int64_t>: 18446744073709551615 becomes -1 and passes the
    // first two tests, so unsigned values are compared again as they were stored.
    if (n < INT32_MIN || n > INT32_MAX || (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX))
        throw std::runtime_error(std::string(name) + " is out of range");
    return static_cast<int32_t>(n);
}

bool Bool(const ordered_json& j, const char* name) {
    const auto& v = Member(j, name);
    if (!v.is_boolean()) throw std::runtime_error(std::string(name) + " is not true or false");
    return v.get<bool>();
}

std::string Text(const ordered_json& j, const char* name) {
    const auto& v = Member(j, name);
    if (!v.is_string()) throw std::runtime_error(std::string(name) + " is not a text");
    return v.get<std::string>();
}

}  // namespace

void to_json(ordered_json& j, const Item& item) {
    j = ordered_json::object();
    j["id"] = item.id;
    // Stored as the enum's number, so renumbering TypePlay changes what existing saves mean.
    j["type"] = static_cast<int32_t>(item.type);
    j["currentCount"] = item.currentCount;
    j["currentPercent"] = item.currentPercent;
    j["targetCount"] = item.targetCount;
    j["targetPercent"] = item.targetPercent;
    j["isUsed"] = item.isUsed;
    j["isAccepted"] = item.isAccepted;
    j["isSATAccept"] = item.isSATAccept;
}

// Fields are filled in order, so a throw partway leaves the earlier ones already overwritten.
void from_json(const ordered_json& j, Item& item) {
    item.id = Int(j, "id");
    item.type = static_cast<TypePlay>(Int(j, "type"));
    item.currentCount = Int(j, "currentCount");
    item.currentPercent = Int(j, "currentPercent");
    item.targetCount = Int(j, "targetCount");
    item.targetPercent = Int(j, "targetPercent");
    item.isUsed = Bool(j, "isUsed");
    item.isAccepted = Bool(j, "isAccepted");
    item.isSATAccept = Bool(j, "isSATAccept");
}

void to_json(ordered_json& j, const CupDataItem& cup) {
    j = ordered_json::object();
    j["id"] = cup.id;
    j["cupSr"] = cup.cupSr;
    j["isUnlocked"] = cup.isUnlocked;
    j["isUsed"] = cup.isUsed;
}

void from_json(const ordered_json& j, CupDataItem& cup) {
    cup.id = Int(j, "id");
    cup.cupSr = Text(j, "cupSr");
    cup.isUnlocked = Bool(j, "isUnlocked");
    cup.isUsed = Bool(j, "isUsed");
}

void to_json(ordered_json& j, const LidDataItem& lid) {
    j = ordered_json::object();
    j["id"] = lid.id;
    j["lidSr"] = lid.lidSr;
    j["isUnlocked"] = lid.isUnlocked;
    j["isUsed"] = lid.isUsed;
}

void from_json(const ordered_json& j, LidDataItem& lid) {
    lid.id = Int(j, "id");
    lid.lidSr = Text(j, "lidSr");
    lid.isUnlocked = Bool(j, "isUnlocked");
    lid.isUsed = Bool(j, "isUsed");
}
