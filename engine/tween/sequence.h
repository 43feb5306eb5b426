#pragma once
#include <functional>

#include "engine/tween/tween.h"

namespace engine {
class Engine;
}

namespace engine::tween {

class Runner;

/// Tweens and callbacks on one timeline, built fluently and then played:
///
///     tween::Sequence seq(engine);
///     seq.Append(tween::ScaleTo(node, 1.2f, 0.15f))
///         .Append(tween::ScaleTo(node, 1.0f, 0.15f))
///         .OnComplete([] { ... })
///         .Play();
///
/// Items run in time order; where a callback and a tween start at the same time, the one added
/// first runs first, so a tween appended after a callback captures what the callback set.
/// Building stops once the sequence has started: later additions are refused. A tween added
/// here is taken out of the runner if it had been played, and belongs to the sequence from
/// then on. Callbacks run when playback passes them forwards (a Yoyo loop's backward half runs
/// none), once per loop. Sequences nest.
class Sequence : public Fluent<Sequence> {
public:
    /// An empty handle, for fields that hold a sequence later.
    Sequence() = default;
    explicit Sequence(Engine& engine);
    explicit Sequence(Runner& runner);

    /// After everything so far.
    Sequence& Append(const Handle& tween);
    /// At the start of the tween added last, running alongside it.
    Sequence& Join(const Handle& tween);
    /// At `atTime` seconds; the sequence grows if it ends later.
    Sequence& Insert(float atTime, const Handle& tween);
    /// At the start, moving everything else later.
    Sequence& Prepend(const Handle& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
    /// An empty stretch of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

private:
    detail::SequenceCore* seq() const;
    bool Adopt(const Handle& tween);
};

}  // namespace engine::tween
