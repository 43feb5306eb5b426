#pragma once
// Clips in scene data:
//
//   {"name": "GobCheck", "length": 1.2, "loop": false,
//    "tracks": [
//      {"path": "Lid", "property": "position",
//       "keys": [{"t": 0, "v": [0, 4, 0]}, {"t": 0.3, "v": [0, 2.9], "ease": "OutQuad"}]},
//      {"path": "Lid", "property": "alpha",
//       "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]}],
//    "events": [{"t": 0.3, "name": "CloseLid"}, {"t": 0.5, "name": "ChangeGravity"}]}
//
// "path" may be left out (the animated node), as may "length", "loop", "ease" (Linear),
// "relative" (false; true: keys are offsets from the node's value at Play, see
// Track::SetRelative) and "events". A key's "ease" shapes the stretch from the previous key
// into it. "property" is one of "position", "rotation", "scale", "alpha"; "v" is a number for
// rotation (degrees) and alpha, an array of 2 or 3 numbers for position, and either for scale
// (a number scales all axes alike).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/clips/clip.h"

namespace engine::clips {

/// A clip, or the reason it could not be read (naming the clip, track and key).
struct ClipParse {
    std::optional<Clip> clip;
    std::string error;
    explicit operator bool() const { return clip.has_value(); }
};

ClipParse ClipFromJson(const nlohmann::json& j);
nlohmann::json ClipToJson(const Clip& clip);

/// An array of clips; the first bad one is the error.
struct ClipsParse {
    std::vector<Clip> clips;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
ClipsParse ClipsFromJson(const nlohmann::json& array);

const char* PropertyName(Property property);
std::optional<Property> PropertyFromName(const std::string& name);

}  // namespace engine::clips
