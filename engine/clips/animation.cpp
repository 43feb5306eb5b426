/*
 * Plays keyframed clips on a node and its descendants and calls named handlers as clip events come
 * due. Play resolves each track to a target and records its starting values; Update then advances
 * time, writes the pose and fires events, in that order, so handlers see the pose already applied.
 * Handlers may start or stop clips themselves. Each Play and Stop therefore changes `playId_`, and
 * code that has just run a handler compares it before touching the playback state again.
 */
#include "engine/clips/animation.h"

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"

namespace engine::clips {

namespace {
// Float frame times reach a key time only within rounding; this much counts as reached.
constexpr double kEpsilon = 1e-5;
}  // namespace

// Handlers and playback state are not copied; the copy needs its own handlers set.
Animation::Animation(const Animation& other)
    : Behaviour<Animation>(other), clips_(other.clips_), playOnEnable_(other.playOnEnable_) {}

void Animation::AddClip(Clip clip) {
    // The name is copied before the clip is moved from.
    std::string name = clip.name();
    clips_[name] = std::make_shared<const Clip>(std::move(clip));
}

const Clip* Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void Animation::SetEventHandler(const std::string& name, std::function<void()> handler) {
    if (handler)
        handlers_[name] = std::move(handler);
    else
        handlers_.erase(name);
}

void Animation::Warn(const std::string& line) {
    // Each distinct line is logged once per component, so a looping clip does not repeat its
    // warnings every round.
    if (warned_.insert(line).second) engine().log().Warning(line);
}

bool Animation::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Warn("animation on " + node().name() + ": no clip \"" + name + "\"");
        return false;
    }
    if (!isActiveAndEnabled()) {
        engine().log().Warning("animation on " + node().name() + ": \"" + name +
                               "\" not played, the node is off");
        return false;
    }
    ++playId_;
    clip_ = it->second;
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    Bind();
    // The first pose shows at once, but events at time 0 wait for the next Update.
    Pose(0);
    return true;
}

// Targets keep the pose they have; nothing returns to its starting values.
void Animation::Stop() {
    ++playId_;
    playing_ = false;
}

// Records the values relative tracks build on, as they are at this moment. Replaying a relative
// move that ends at +2 therefore goes from 0 to 2, then from 2 to 4. A track whose node is not
// found is skipped and the others still play.
void Animation::Bind() {
    bound_.clear();
    for (const Track& t : clip_->tracks()) {
        Node* target = t.path().empty() ? &node() : node().FindPath(t.path());
        if (!target) {
            Warn("clip \"" + clip_->name() + "\" on " + node().name() + ": no node \"" + t.path() +
                 "\"");
            continue;
        }
        Bound b{&t, target, {}, {}, {}};
        switch (t.property()) {
            case Property::Position:
                b.base = target->localPosition();
                break;
            case Property::Rotation:
                b.base.x = target->localRotation();
                break;
            case Property::Scale:
                b.base = target->localScale();
                break;
            case Property::Alpha:
                for (auto& c : target->components())
                    if (auto* tint = dynamic_cast<Tintable*>(c.get())) {
                        b.tints.push_back(tint);
                        b.baseAlpha.push_back(tint->tint().a);
                    }
                break;
        }
        bound_.push_back(std::move(b));
    }
}

// Relative position and rotation add to the recorded base, while scale and alpha multiply it: base
// 3 with sample 2 gives position 5 or scale 6. Working from the base rather than the current value
// keeps frames from piling up.
void Animation::Pose(double time) {
    for (Bound& b : bound_) {
        const Vec3 v = b.track->Sample(static_cast<float>(time));
        const bool rel = b.track->relative();
        switch (b.track->property()) {
            case Property::Position:
                b.node->SetLocalPosition(rel ? b.base + v : v);
                break;
            case Property::Rotation:
                b.node->SetLocalRotation(rel ? b.base.x + v.x : v.x);
                break;
            case Property::Scale:
                b.node->SetLocalScale(rel ? Vec3{b.base.x * v.x, b.base.y * v.y, b.base.z * v.z}
                                          : v);
                break;
            case Property::Alpha:
                for (size_t i = 0; i < b.tints.size(); ++i) {
                    // Starts from the current colour so that only alpha is overwritten.
                    Color c = b.tints[i]->tint();
                    c.a = rel ? b.baseAlpha[i] * v.x : v.x;
                    b.tints[i]->SetTint(c);
                }
                break;
        }
    }
}

// Fires events not yet fired up to `time`, stopping at the first later one, so they must be sorted
// by time. False means a handler started or stopped a clip; the caller must then return, because
// the time and event index may belong to another play.
bool Animation::FireUpTo(double time) {
    const unsigned long id = playId_;
    const auto clip = clip_;  // a handler may play another clip; keep this one's events alive
    const auto& events = clip->events();
    while (nextEvent_ < events.size() && events[nextEvent_].time <= time + kEpsilon) {
        // The index moves on before the handler runs, so an event is not fired twice.
        const ClipEvent& e = events[nextEvent_++];
        auto it = handlers_.find(e.name);
        if (it == handlers_.end()) {
            Warn("clip \"" + clip->name() + "\" on " + node().name() + ": no handler for \"" +
                 e.name + "\"");
            continue;
        }
        auto handler = it->second;  // it may replace itself
        handler();
        if (playId_ != id) return false;
    }
    return true;
}

void Animation::Update() {
    if (!playing_ || !clip_) return;
    const unsigned long id = playId_;
    const double length = clip_->length();
    time_ += engine().time().deltaTime;

    // A long frame can finish several rounds: with length 1 and `time_` at 2.2, two rounds
    // complete and 0.2 remains. A looping clip of zero length must not enter, since subtracting 0
    // would never end the inner loop.
    if (clip_->loop() && length > 0) {
        // Finish each round's events before wrapping, so none is skipped or fired twice.
        while (time_ + kEpsilon >= length) {
            Pose(length);
            if (!FireUpTo(length)) return;
            time_ -= length;
            // The tolerance can end a round slightly early, leaving a tiny negative time.
            if (time_ < 0) time_ = 0;
            nextEvent_ = 0;
        }
        Pose(time_);
        FireUpTo(time_);
        return;
    }

    const bool ended = time_ + kEpsilon >= length;
    // Clamping makes the final pose land exactly on the clip's end, where it stays.
    if (ended) time_ = length;
    Pose(time_);
    if (!FireUpTo(time_)) return;
    if (ended && playId_ == id) playing_ = false;
}

void Animation::OnEnable() {
    // Enabling again restarts the clip from 0, since OnDisable stopped it; an empty name means no
    // automatic play.
    if (!playOnEnable_.empty()) Play(playOnEnable_);
}

void Animation::OnDisable() {
    Stop();
}

}  // namespace engine::clips
