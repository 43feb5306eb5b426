#pragma once
#include <nlohmann/json.hpp>

namespace app {

// Tolerant reads of an answer from the game: a member that is missing or of another type reads
// as null, false or the fallback, so a reader copes with state that is not built yet.
inline const nlohmann::json& JsonMember(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}
inline bool JsonFlag(const nlohmann::json& j, const char* key) {
    const nlohmann::json& v = JsonMember(j, key);
    return v.is_boolean() && v.get<bool>();
}
inline double JsonNumber(const nlohmann::json& j, const char* key, double fallback = 0) {
    const nlohmann::json& v = JsonMember(j, key);
    return v.is_number() ? v.get<double>() : fallback;
}
inline long JsonWhole(const nlohmann::json& j, const char* key, long fallback = 0) {
    const nlohmann::json& v = JsonMember(j, key);
    return v.is_number() ? static_cast<long>(v.get<double>()) : fallback;
}
inline std::string JsonText(const nlohmann::json& j, const char* key) {
    const nlohmann::json& v = JsonMember(j, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace app
