#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/clips/clip.h"
#include "engine/scene/component.h"

namespace engine {
class Tintable;
}

namespace engine::clips {

/// Plays a node's clips by name on the game clock (in Update). Components answer the clips'
/// events by registering handlers under the events' names:
///
///     auto* anim = node().GetComponent<clips::Animation>();
///     anim->SetEventHandler("CloseLid", [this] { CloseLid(); });
///     anim->Play("GobCheck");
///
/// Each event fires exactly once when playback passes its time, events at 0 and at the clip's
/// end included, in time order. A handler may stop the clip, play another (or the same) one,
/// or switch the node off: the rest of that frame's playback is dropped. Switching the node
/// off stops playback (the pose stays); with SetPlayOnEnable a clip plays each time it comes
/// back on. Clones copy the clips, not the handlers (components register theirs in Awake or
/// Start) nor the playback.
class Animation : public Behaviour<Animation> {
public:
    Animation() = default;
    Animation(const Animation& other);

    /// Adds or replaces the clip of that name.
    void AddClip(Clip clip);
    const Clip* GetClip(const std::string& name) const;

    /// Plays from the start, stopping what played, and shows the first pose at once. False (and
    /// a warning) for an unknown clip or while the node is off.
    bool Play(const std::string& name);
    /// Stops where it is; the pose stays and no more events fire.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const {
        return playing_ && clip_ && clip_->name() == name;
    }
    /// Seconds into the clip playing (or last played).
    float time() const { return static_cast<float>(time_); }

    /// The handler for events named `name`; an empty function removes it.
    void SetEventHandler(const std::string& name, std::function<void()> handler);
    /// Played every time the component is enabled (a screen's entrance); empty: none.
    void SetPlayOnEnable(std::string name) { playOnEnable_ = std::move(name); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Bound {
        const Track* track;
        Node* node;
        std::vector<Tintable*> tints;
        Vec3 base;                     // relative tracks: the node's value at Play
        std::vector<float> baseAlpha;  // relative alpha: each tint's
    };
    void Bind();
    void Pose(double time);
    /// Fires the events up to `time` (seconds); false if a handler interrupted playback.
    bool FireUpTo(double time);
    void Warn(const std::string& line);

    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    std::map<std::string, std::function<void()>> handlers_;
    std::string playOnEnable_;

    std::shared_ptr<const Clip> clip_;
    std::vector<Bound> bound_;
    double time_ = 0;
    size_t nextEvent_ = 0;
    bool playing_ = false;
    unsigned long playId_ = 0;  // changes on every Play and Stop
    std::set<std::string> warned_;
};

}  // namespace engine::clips
