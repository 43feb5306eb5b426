/*
 * Keeps the playing tweens of an engine and moves them on each frame. Callbacks may add, remove or
 * kill tweens while the list is being walked, so those calls only mark entries; Purge erases them
 * once `depth_` is back at 0. Entries that are killed or no longer registered count as gone from
 * the moment they are marked.
 */
#include "engine/tween/runner.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine::tween {

Runner::Runner() : self_(std::make_shared<Runner*>(this)) {}

Runner::~Runner() {
    for (auto& c : live_) {
        c->MarkKilled();
        c->registered = false;
    }
}

// Does not look for duplicates: a tween added twice would advance twice per frame.
void Runner::Add(std::shared_ptr<detail::Core> core) {
    core->registered = true;
    live_.push_back(std::move(core));
}

void Runner::Remove(detail::Core& core) {
    if (!core.killed) core.MarkKilled();
    if (depth_ == 0) Purge();
}

// Lets go of the tween without killing it, so another owner can go on using it.
void Runner::Detach(detail::Core& core) {
    core.registered = false;
    if (depth_ == 0) Purge();
}

void Runner::Purge() {
    std::erase_if(live_, [](const std::shared_ptr<detail::Core>& c) {
        if (!c->killed && c->registered) return false;
        c->registered = false;
        return true;
    });
}

void Runner::Settle(detail::Core& core) {
    // A callback that restarted the tween has cleared `complete`, so it plays on.
    if (core.killed || !core.complete) return;
    if (core.autoKill)
        core.MarkKilled();
    else
        core.playing = false;
}

void Runner::Advance(float dt) {
    ++depth_;
    const size_t count = live_.size();  // tweens started from callbacks move next frame
    for (size_t i = 0; i < count && i < live_.size(); ++i) {
        std::shared_ptr<detail::Core> core = live_[i];  // a callback may drop the runner's copy
        if (core->killed || !core->registered || !core->playing || core->complete) continue;
        core->elapsed += dt;
        // The epsilon goes only into the position, never into `elapsed`, so it does not add up
        // over frames.
        core->Goto(core->elapsed + detail::kEpsilon, core->NewPass());
        Settle(*core);
    }
    --depth_;
    if (depth_ == 0) Purge();
}

void Runner::KillAll(const Node* target, bool complete) {
    ++depth_;
    // Collected first because Complete runs callbacks that may grow `live_`; tweens they start are
    // spared. A sequence with one matching child is killed whole.
    std::vector<std::shared_ptr<detail::Core>> hit;
    for (auto& c : live_)
        if (!c->killed && c->registered && c->Touches(target)) hit.push_back(c);
    for (auto& c : hit) {
        if (complete && !c->killed) c->Complete();
        if (!c->killed) c->MarkKilled();
    }
    --depth_;
    if (depth_ == 0) Purge();
}

void Runner::Clear(bool complete) {
    ++depth_;
    std::vector<std::shared_ptr<detail::Core>> all;
    for (auto& c : live_)
        if (!c->killed && c->registered) all.push_back(c);
    for (auto& c : all) {
        if (complete && !c->killed) c->Complete();
        if (!c->killed) c->MarkKilled();
    }
    --depth_;
    if (depth_ == 0) Purge();
}

bool Runner::IsTweening(const Node* target) const {
    return std::any_of(live_.begin(), live_.end(),
                       [&](auto& c) { return !c->killed && c->registered && c->Touches(target); });
}

// Paused and finished tweens still held here are counted too.
int Runner::count() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(),
                                          [](auto& c) { return !c->killed && c->registered; }));
}

Runner& RunnerOf(Node& node) {
    return node.scene().engine().tweens();
}

void KillAll(Node& node, bool complete) {
    RunnerOf(node).KillAll(&node, complete);
}

}  // namespace engine::tween
