#pragma once
#include <memory>
#include <vector>

#include "engine/tween/core.h"

namespace engine {
class Node;
}

namespace engine::tween {

/// Advances every playing tween and sequence once per frame (`engine.tweens()`), on the game
/// clock, after LateUpdate. A tween at the end of its last loop runs OnComplete and is disposed.
///
/// Inactive nodes: a tween keeps running and writing to a node that is switched off (the values
/// land, nothing is drawn), because screens hide nodes while their tweens are still under way
/// (a popup closing, a coin returned to the pool) and the completion callbacks that drive the
/// game must still arrive on time. Kill a node's tweens (KillAll) where a stale tween would
/// matter when the node is shown again.
///
/// Node lifetime: scene nodes are never destroyed while the scene runs (screens are hidden,
/// pooled objects switched off, and the scene has no destroy call), so a tween cannot outlive
/// the node it writes to; the runner is torn down after the scene and calls nothing then.
/// Whoever adds node destruction must KillAll(node) first.
class Runner {
public:
    Runner();
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Called once per frame by the frame loop; `dt` in seconds.
    void Advance(float dt);

    /// Kills every tween that writes to `target`: its target or that of any tween inside it
    /// (a sequence holding a scale of the node goes with the node). With `complete` each first
    /// jumps to its end, running its callbacks.
    void KillAll(const Node* target, bool complete = false);
    /// Kills every tween.
    void Clear(bool complete = false);
    /// A live tween writes to `target`.
    bool IsTweening(const Node* target) const;
    /// Live tweens and sequences (top level).
    int count() const;

    // For handles.
    detail::RunnerLink link() const { return self_; }
    void Add(std::shared_ptr<detail::Core> core);
    /// Kills and drops it.
    void Remove(detail::Core& core);
    /// Drops it alive (a sequence takes it over).
    void Detach(detail::Core& core);

private:
    void Settle(detail::Core& core);
    void Purge();

    std::vector<std::shared_ptr<detail::Core>> live_;
    std::shared_ptr<Runner*> self_;
    int depth_ = 0;  // inside Advance or KillAll: removal waits for the end
};

/// The runner of the engine that owns `node`.
Runner& RunnerOf(Node& node);
/// Kills every tween on `node` (see Runner::KillAll).
void KillAll(Node& node, bool complete = false);

}  // namespace engine::tween
