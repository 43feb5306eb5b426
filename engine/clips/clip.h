#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine::clips {

/// What a track animates on its node. Position, rotation and scale are local (relative to the
/// parent); alpha goes to every Tintable component of the node.
enum class Property { Position, Rotation, Scale, Alpha };

struct Keyframe {
    /// Seconds from the start of the clip.
    float time = 0;
    /// Position (world units) and scale use x, y, z; rotation (degrees) and alpha (0..1) use x.
    Vec3 value;
    /// The curve from the previous key into this one (unused on the first key).
    tween::Ease ease = tween::Ease::Linear;
};

/// One property of one node: the animated node itself (empty path) or a descendant by a path
/// of child names ("Lid", "Body/Shine").
class Track {
public:
    Track(std::string path, Property property) : path_(std::move(path)), property_(property) {}

    /// Adds a key; keys stay in time order (a key at the time of another goes after it, which
    /// makes a jump).
    Track& Key(float time, Vec3 value, tween::Ease ease = tween::Ease::Linear);
    /// Rotation or alpha; on a scale track the same factor on all axes.
    Track& Key(float time, float value, tween::Ease ease = tween::Ease::Linear);

    /// Keys as offsets from the node's value when the clip starts playing: added for position
    /// and rotation, multiplied for scale and alpha. For nodes whose resting place is set at
    /// run time (a cup placed for the screen's shape).
    Track& SetRelative(bool on = true) {
        relative_ = on;
        return *this;
    }
    bool relative() const { return relative_; }

    const std::string& path() const { return path_; }
    Property property() const { return property_; }
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// The value at `time`: the first key's before it, the last key's after it.
    Vec3 Sample(float time) const;
    /// Time of the last key.
    float end() const { return keys_.empty() ? 0 : keys_.back().time; }

private:
    std::string path_;
    Property property_;
    bool relative_ = false;
    std::vector<Keyframe> keys_;
};

/// A call by name at a time of the clip.
struct ClipEvent {
    float time = 0;
    std::string name;
};

/// A named key-framed animation of a node and its descendants, with named events. Built in
/// code (below) or read from scene data (clip_json.h):
///
///     clips::Clip close("SettingClose");
///     close.Scale().Key(0, 1).Key(0.25f, 0, tween::Ease::InBack);
///     close.Alpha("Panel").Key(0, 1).Key(0.25f, 0);
///     close.Event(0.25f, "Close");
class Clip {
public:
    explicit Clip(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// The track of that property and path, made on first use.
    Track& Position(const std::string& path = "") { return TrackFor(path, Property::Position); }
    Track& Rotation(const std::string& path = "") { return TrackFor(path, Property::Rotation); }
    Track& Scale(const std::string& path = "") { return TrackFor(path, Property::Scale); }
    Track& Alpha(const std::string& path = "") { return TrackFor(path, Property::Alpha); }
    Track& TrackFor(const std::string& path, Property property);

    /// Calls the handler registered under `name` when playback passes `time` seconds.
    Clip& Event(float time, std::string name);
    /// Seconds; the clip lasts at least to its last key and its last event anyway.
    Clip& SetLength(float seconds);
    /// Plays over and over until stopped (events fire on every round).
    Clip& SetLoop(bool on);

    float length() const;
    bool loop() const { return loop_; }
    const std::deque<Track>& tracks() const { return tracks_; }
    /// In time order; events at the same time in the order added.
    const std::vector<ClipEvent>& events() const { return events_; }

private:
    std::string name_;
    std::deque<Track> tracks_;  // a deque keeps returned tracks valid while more are added
    std::vector<ClipEvent> events_;
    float length_ = 0;
    bool loop_ = false;
};

}  // namespace engine::clips
