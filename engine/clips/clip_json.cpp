/*
 * Turns JSON into clips and clips back into JSON. Reading checks every field before using it and
 * passes faults up as text: ReadValue names the problem, ReadTrack puts the key in front, and
 * ClipFromJson adds the clip and track. An empty text means success on the way up. A clip is built
 * in place while it is read, but it is handed out only when the whole of it was good.
 */
#include "engine/clips/clip_json.h"

#include <cfloat>
#include <cmath>

namespace engine::clips {

using nlohmann::json;

// These are the format's own spellings, used for writing and, through PropertyFromName, for
// reading, so changing one here stops existing data with the old word from loading.
const char* PropertyName(Property property) {
    switch (property) {
        case Property::Position:
            return "position";
        case Property::Rotation:
            return "rotation";
        case Property::Scale:
            return "scale";
        case Property::Alpha:
            return "alpha";
    }
    return "position";
}

std::optional<Property> PropertyFromName(const std::string& name) {
    // This list is separate from the switch above: a new property must be added to both, or it
    // could be written but not read back.
    for (Property p : {Property::Position, Property::Rotation, Property::Scale, Property::Alpha})
        if (name == PropertyName(p)) return p;
    return std::nullopt;
}

namespace {

// Times and values become floats: a number beyond float range would play as infinity.
bool IsNumber(const json& j) {
    // The test is made on the double, before any narrowing: 1e39 is a valid number but lies above
    // FLT_MAX (about 3.4e38), so it is refused. A NaN fails the comparison as well.
    return j.is_number() && std::fabs(j.get<double>()) <= FLT_MAX;
}

/// Reads "v" for `property`; empty text when fine.
std::string ReadValue(const json& v, Property property, Vec3& out) {
    bool vector = property == Property::Position || property == Property::Scale;
    if (IsNumber(v)) {
        if (property == Property::Position) return "position needs [x, y] or [x, y, z]";
        float f = v.get<float>();
        out = {f, f, f};
        return {};
    }
    // Past this point the value is not a usable number, which leaves only the array form, open to
    // position and scale.
    if (!vector) return "needs a number";
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return "needs [x, y] or [x, y, z]";
    for (auto& e : v)
        if (!IsNumber(e)) return "needs numbers";
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    // A missing z is 0 for position, but for scale it must be the neutral 1: [2, 3] becomes (2, 3,
    // 1).
    if (property == Property::Scale && v.size() == 2) out.z = 1;
    return {};
}

std::string ReadTrack(const json& t, Clip& clip) {
    if (!t.is_object()) return "is not an object";
    std::string path;
    if (t.contains("path")) {
        if (!t["path"].is_string()) return "\"path\" is not a text";
        path = t["path"].get<std::string>();
    }
    if (!t.contains("property") || !t["property"].is_string()) return "has no \"property\"";
    auto property = PropertyFromName(t["property"].get<std::string>());
    if (!property) return "unknown property \"" + t["property"].get<std::string>() + "\"";
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) return "has no \"keys\"";
    // Entries with the same path and property share one track: their keys merge in time order, and
    // a later "relative" applies to the earlier keys too. What was added before an error is found
    // does not matter, since ClipFromJson then returns no clip.
    Track& track = clip.TrackFor(path, *property);
    if (t.contains("relative")) {
        if (!t["relative"].is_boolean()) return "\"relative\" is not true or false";
        track.SetRelative(t["relative"].get<bool>());
    }
    for (size_t k = 0; k < t["keys"].size(); ++k) {
        const json& key = t["keys"][k];
        // Counted from 0, so a fault in the second key is reported as "key 1".
        std::string at = "key " + std::to_string(k) + ": ";
        if (!key.is_object() || !key.contains("t") || !IsNumber(key["t"]) || !key.contains("v"))
            return at + "needs \"t\" (seconds) and \"v\"";
        float time = key["t"].get<float>();
        // Track::Key would move a negative time to 0 without a word, so it has to be refused
        // before the call.
        if (time < 0) return at + "negative time";
        Vec3 value;
        if (std::string e = ReadValue(key["v"], *property, value); !e.empty()) return at + e;
        tween::Ease ease = tween::Ease::Linear;
        if (key.contains("ease")) {
            auto name = key["ease"].is_string() ? key["ease"].get<std::string>() : "";
            auto parsed = tween::EaseFromName(name);
            if (!parsed) return at + "unknown ease \"" + name + "\"";
            ease = *parsed;
        }
        track.Key(time, value, ease);
    }
    return {};
}

}  // namespace

ClipParse ClipFromJson(const json& j) {
    if (!j.is_object()) return {std::nullopt, "clip: not an object"};
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return {std::nullopt, "clip: no \"name\""};
    Clip clip(j["name"].get<std::string>());
    std::string where = "clip \"" + clip.name() + "\": ";
    if (j.contains("length")) {
        if (!IsNumber(j["length"]) || j["length"].get<float>() < 0)
            return {std::nullopt, where + "\"length\" is not a number of seconds"};
        clip.SetLength(j["length"].get<float>());
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return {std::nullopt, where + "\"loop\" is not true or false"};
        clip.SetLoop(j["loop"].get<bool>());
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) return {std::nullopt, where + "\"tracks\" is not a list"};
        for (size_t i = 0; i < j["tracks"].size(); ++i)
            if (std::string e = ReadTrack(j["tracks"][i], clip); !e.empty())
                return {std::nullopt, where + "track " + std::to_string(i) + ": " + e};
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return {std::nullopt, where + "\"events\" is not a list"};
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const json& e = j["events"][i];
            if (!e.is_object() || !e.contains("t") || !IsNumber(e["t"]) ||
                e["t"].get<float>() < 0 || !e.contains("name") || !e["name"].is_string())
                return {std::nullopt, where + "event " + std::to_string(i) +
                                          ": needs \"t\" (seconds) and \"name\""};
            // The list need not be sorted, as Event puts each one in its place by time. Events
            // with equal times keep their order from the list.
            clip.Event(e["t"].get<float>(), e["name"].get<std::string>());
        }
    }
    return {std::move(clip), {}};
}

json ClipToJson(const Clip& clip) {
    json j;
    j["name"] = clip.name();
    // This is the effective length, not the one given to SetLength: a clip set to 0.5 s whose last
    // key is at 1.2 s is written with 1.2. Reading it back gives the same length().
    j["length"] = clip.length();
    j["loop"] = clip.loop();
    j["tracks"] = json::array();
    for (auto& t : clip.tracks()) {
        json track{{"path", t.path()}, {"property", PropertyName(t.property())}};
        if (t.relative()) track["relative"] = true;
        track["keys"] = json::array();
        for (auto& k : t.keys()) {
            json key{{"t", k.time}};
            // Each key holds a Vec3, but ReadValue accepts only a plain number for rotation and
            // alpha, so x alone is written for them. A scale read as one number comes out as three
            // equal ones.
            if (t.property() == Property::Position || t.property() == Property::Scale)
                key["v"] = {k.value.x, k.value.y, k.value.z};
            else
                key["v"] = k.value.x;
            // Linear is what ReadTrack assumes when "ease" is absent, so leaving it out loses
            // nothing.
            if (k.ease != tween::Ease::Linear) key["ease"] = tween::EaseName(k.ease);
            track["keys"].push_back(key);
        }
        j["tracks"].push_back(track);
    }
    j["events"] = json::array();
    for (auto& e : clip.events()) j["events"].push_back({{"t", e.time}, {"name", e.name}});
    return j;
}

ClipsParse ClipsFromJson(const json& array) {
    ClipsParse out;
    if (!array.is_array()) {
        out.error = "clips: not a list";
        return out;
    }
    for (auto& j : array) {
        ClipParse p = ClipFromJson(j);
        if (!p) {
            // All or nothing: with a fault in the second of three clips, the first is dropped too
            // and the third is not read. An empty list is no error and gives no clips.
            out.clips.clear();
            out.error = p.error;
            return out;
        }
        out.clips.push_back(std::move(*p.clip));
    }
    return out;
}

}  // namespace engine::clips
