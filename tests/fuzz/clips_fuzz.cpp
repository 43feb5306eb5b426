// libFuzzer target: clips as scene data holds them. A clip that is read must play with finite
// values at any time, and write back to the same clip.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/clips/clip_json.h"

namespace {

bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckClip(const engine::clips::Clip& clip) {
    using namespace engine::clips;
    const float length = clip.length();
    if (!std::isfinite(length) || length < 0) std::abort();
    for (const Track& track : clip.tracks())
        for (float at : {-1.0f, 0.0f, 0.5f * length, length, length + 1}) {
            if (!Finite(track.Sample(at))) std::abort();
        }
    for (const ClipEvent& e : clip.events())
        if (!std::isfinite(e.time) || e.time > length) std::abort();
    const ClipParse again = ClipFromJson(ClipToJson(clip));
    if (!again || ClipToJson(*again.clip) != ClipToJson(clip)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nlohmann::json;
    const json doc = json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    const engine::clips::ClipsParse list = engine::clips::ClipsFromJson(doc);
    if (!list && list.error.empty()) std::abort();  // a refusal says why
    for (const auto& clip : list.clips) CheckClip(clip);
    const engine::clips::ClipParse one = engine::clips::ClipFromJson(doc);
    if (one)
        CheckClip(*one.clip);
    else if (one.error.empty())
        std::abort();
    return 0;
}
