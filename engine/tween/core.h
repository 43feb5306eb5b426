#pragma once
// The timeline machinery behind tween handles. Not for game code: use tween.h and sequence.h.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"

namespace engine {
class Node;
}

namespace engine::tween {

class Runner;

enum class LoopType {
    /// Every loop plays from the start again.
    Restart,
    /// Every second loop plays backwards.
    Yoyo,
};

namespace detail {

/// Expires with the runner, so a handle outliving the engine stays harmless.
using RunnerLink = std::weak_ptr<Runner*>;

/// Seconds added to the clock of a running tween, so an end that float frame times reach only
/// within rounding (30 frames of 1/60 s against 0.5 s) counts as reached in that frame.
inline constexpr double kEpsilon = 1e-5;

class Core;

/// One walk over a tween tree. A callback that restarts, completes or kills the root ends it.
struct Pass {
    Core* root;
    unsigned long version;
    /// A jump (loop restart, rewind): callbacks do not run.
    bool silent;
    bool Interrupted() const;
};

/// A tween or a sequence: a timeline of `delay`, then `loops` times `Duration()` seconds.
class Core {
public:
    virtual ~Core() = default;

    // Settings, fixed before the tween starts.
    float delay = 0;  // seconds, before the first loop only
    int loops = 1;    // -1: forever (inside a sequence: once)
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool autoKill = true;
    Node* target = nullptr;
    std::function<void()> onComplete;
    RunnerLink runner;

    // State.
    bool registered = false;  // the runner holds it
    bool nested = false;      // a sequence holds it
    bool killed = false;
    bool playing = false;
    bool started = false;   // start values captured
    bool complete = false;  // at the end of its last loop
    double elapsed = 0;     // seconds played since Play or Restart, delay included (top level)
    unsigned long version = 0;

    /// One loop, seconds.
    virtual double Duration() const = 0;
    /// Loops that will play; -1 forever.
    int LoopCount() const;
    /// Delay plus every loop, seconds; infinity when looping forever.
    double FullDuration() const;
    double position() const { return position_; }

    /// Moves to `pos` seconds on the own timeline (clamped to it), capturing start values when
    /// the delay is first over, running callbacks passed on the way and OnComplete at the end.
    void Goto(double pos, const Pass& pass);
    /// Back to the start of the timeline, putting the start values back; no callbacks.
    void Rewind();
    /// Straight to the end with every callback on the way; a tween looping forever ends after
    /// its current loop.
    void Complete();
    Pass NewPass() { return {this, version, false}; }

    virtual bool Touches(const Node* node) const { return target == node; }
    virtual void MarkKilled();

protected:
    virtual void Startup() {}
    /// Shows the state at `local` seconds into one loop (0..Duration()).
    virtual void Apply(double local, const Pass& pass) = 0;
    /// Playback has just crossed into the next (`forward`) or previous loop.
    virtual void OnLoopBoundary(bool /*forward*/, const Pass& /*pass*/) {}

private:
    void ApplyLoop(int loop, double local, const Pass& pass);
    double position_ = 0;
    int loop_ = 0;
};

/// Interpolates one value: `capture` reads the start, `write` sets the value for an eased
/// progress (0 at the start, 1 at the end; Back and Elastic leave 0..1).
class Tweener final : public Core {
public:
    Tweener(float duration, std::function<void()> capture, std::function<void(float)> write)
        : duration_(duration), capture_(std::move(capture)), write_(std::move(write)) {}
    double Duration() const override { return duration_; }

protected:
    void Startup() override;
    void Apply(double local, const Pass& pass) override;

private:
    float duration_;
    std::function<void()> capture_;
    std::function<void(float)> write_;
};

/// Tweens and callbacks placed on one timeline.
class SequenceCore final : public Core {
public:
    SequenceCore() { ease = Ease::Linear; }
    double Duration() const override { return duration; }
    /// Places `tween` to start at `start` seconds, after every item that starts there already.
    void Add(double start, std::shared_ptr<Core> tween);
    void AddCallback(double at, std::function<void()> callback);
    /// Moves every item `seconds` later.
    void Shift(double seconds);
    bool Touches(const Node* node) const override;
    void MarkKilled() override;

    double duration = 0;
    double lastInsert = 0;  // where the last tween went, for Join

protected:
    void Apply(double local, const Pass& pass) override;
    void OnLoopBoundary(bool forward, const Pass& pass) override;

private:
    struct Item {
        double start;
        std::shared_ptr<Core> tween;     // or
        std::function<void()> callback;  // with `fired` set once run in the current pass
        bool fired = false;
    };
    void Insert(Item item);
    std::vector<Item> items_;  // by start, then by insertion
    double at_ = 0;            // the sequence time last shown
};

}  // namespace detail
}  // namespace engine::tween
