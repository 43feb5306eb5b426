#pragma once
#include <functional>
#include <memory>

#include "engine/tween/core.h"
#include "engine/tween/ease.h"

namespace engine {
class Node;
}

namespace engine::tween {

/// Refers to a tween or a sequence. Copies refer to the same one. A handle keeps the tween's
/// state alive, never the tween running: once it is killed or disposed at its end, every call
/// through the handle does nothing and the queries say inactive. An empty handle (default
/// constructed) is just as inert.
///
/// A tween appended to a sequence belongs to it: its own Play, Pause, Restart and Kill do
/// nothing; control the sequence. Set ease, delay and loops before appending.
class Handle {
public:
    Handle() = default;
    explicit operator bool() const { return core_ != nullptr; }

    /// Played and neither killed nor disposed (a tween in a sequence: until the sequence is).
    bool IsActive() const;
    /// Active, not paused and not at its end.
    bool IsPlaying() const;
    /// Reached the end of its last loop (and stays so once disposed; Restart clears it).
    bool IsComplete() const;
    /// Seconds of one loop, or of the delay and all loops (infinity when looping forever).
    float Duration(bool includeLoops = false) const;
    /// Seconds played since Play or Restart, delay included.
    float Elapsed() const;

    /// Stops it where it is: nothing more is written and OnComplete does not run. With
    /// `complete` it first jumps to its end, running every callback on the way and OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end (callbacks and OnComplete run) and is disposed unless auto-kill is off.
    void Complete();

    bool operator==(const Handle& o) const { return core_ == o.core_; }

protected:
    explicit Handle(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}
    bool Editable() const;
    void DoSetEase(Ease ease);
    void DoSetDelay(float seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetAutoKill(bool on);
    void DoSetTarget(Node* node);
    void DoOnComplete(std::function<void()> fn);
    void DoPlay();
    void DoPause();
    void DoRestart();

    std::shared_ptr<detail::Core> core_;
    friend class Sequence;
};

/// The setters and controls, returning the handle's own type so calls chain.
template <class Self>
class Fluent : public Handle {
public:
    using Handle::Handle;

    /// Default OutQuad for tweens; Linear for sequences (where it bends the sequence's time).
    Self& SetEase(Ease ease) { return DoSetEase(ease), self(); }
    /// Seconds before the first loop; also waited again by Restart.
    Self& SetDelay(float seconds) { return DoSetDelay(seconds), self(); }
    /// `count` loops (-1 forever). Yoyo plays every second loop backwards.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return DoSetLoops(count, type), self();
    }
    /// On (default): disposed at its end. Off: stays, paused at its end, for Restart.
    Self& SetAutoKill(bool on) { return DoSetAutoKill(on), self(); }
    /// The node the tween belongs to, for KillAll; also gives it the node's runner.
    Self& SetTarget(Node* node) { return DoSetTarget(node), self(); }
    /// Runs once when the last loop ends (not on Kill without completion).
    Self& OnComplete(std::function<void()> fn) { return DoOnComplete(std::move(fn)), self(); }

    /// Hands it to the runner and starts it; after Pause, resumes where it stopped; at its end
    /// (auto-kill off) it stays there, see Restart. It first moves in the frame's tween pass (a
    /// tween started from a tween callback: in the next frame's).
    Self& Play() { return DoPlay(), self(); }
    Self& Pause() { return DoPause(), self(); }
    /// Back to the start (start values put back, the delay waited again) and playing.
    Self& Restart() { return DoRestart(), self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

/// One tween of one value: see node_tweens.h for the kinds.
class Tween : public Fluent<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::Core> core) : Fluent(std::move(core)) {}
};

namespace detail {
/// A tween of `duration` seconds: `capture` reads the start values when the delay is over,
/// `write` applies an eased progress. `target` may be null (then SetTarget or a sequence gives
/// it a runner).
Tween MakeTween(float duration, std::function<void()> capture, std::function<void(float)> write,
                Node* target);
}  // namespace detail

}  // namespace engine::tween
