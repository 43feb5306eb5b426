/*
 * Keeps each track's keys and each clip's events sorted by time as they are added, whatever order
 * the calls come in. Sample relies on that order to find the keys around a time by binary search,
 * and length relies on it to read only the last key and the last event.
 */
#include "engine/clips/clip.h"

#include <algorithm>

namespace engine::clips {

Track& Track::Key(float time, Vec3 value, tween::Ease ease) {
    if (time < 0) time = 0;
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, Keyframe{time, value, ease});
    return *this;
}

Track& Track::Key(float time, float value, tween::Ease ease) {
    return Key(time, Vec3{value, value, value}, ease);
}

Vec3 Track::Sample(float time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time, so of two inner keys at 1 s the second rules from 1 s
    // on. With linear keys of 0 at 0 s and 10 at 0.5 s, time 0.2 gives u = 0.4 and the value 4.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float u = (time - a.time) / (b.time - a.time);  // b.time > time >= a.time
    return Lerp(a.value, b.value, tween::Evaluate(b.ease, u));
}

Track& Clip::TrackFor(const std::string& path, Property property) {
    for (auto& t : tracks_)
        if (t.property() == property && t.path() == path) return t;
    return tracks_.emplace_back(path, property);
}

Clip& Clip::Event(float time, std::string name) {
    if (time < 0) time = 0;
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events_.insert(at, ClipEvent{time, std::move(name)});
    return *this;
}

Clip& Clip::SetLength(float seconds) {
    length_ = seconds > 0 ? seconds : 0;
    return *this;
}

Clip& Clip::SetLoop(bool on) {
    loop_ = on;
    return *this;
}

float Clip::length() const {
    float len = length_;
    for (auto& t : tracks_) len = std::max(len, t.end());
    if (!events_.empty()) len = std::max(len, events_.back().time);
    return len;
}

}  // namespace engine::clips
