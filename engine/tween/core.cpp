/*
 * Moves a tree of timelines to a given time and runs the callbacks passed on the way. Goto turns a
 * position into a loop and a time inside it, steps over the loop boundaries in between, and hands
 * the local time to Apply, which writes a value for a tweener or moves the children of a sequence.
 * One Pass travels down the whole tree. Rewind, Complete and MarkKilled raise `version`, so a walk
 * overtaken by a callback stops at its next check.
 */
#include "engine/tween/core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween::detail {

bool Pass::Interrupted() const {
    return root->killed || root->version != version;
}

int Core::LoopCount() const {
    // A timeline without length plays once even with `loops` at -1, which keeps FullDuration
    // finite and lets it complete.
    if (Duration() <= 0) return 1;
    if (loops < 0) return nested ? 1 : -1;
    return std::max(loops, 1);
}

double Core::FullDuration() const {
    int n = LoopCount();
    if (n < 0) return std::numeric_limits<double>::infinity();
    return delay + n * Duration();
}

void Core::ApplyLoop(int loop, double local, const Pass& pass) {
    // Odd Yoyo loops are mirrored: 0.5 s into loop 1 of a 2 s tween shows the state at 1.5 s.
    if (loopType == LoopType::Yoyo && loop % 2 == 1)
        Apply(Duration() - local, pass);
    else
        Apply(local, pass);
}

void Core::Goto(double pos, const Pass& pass) {
    const double total = FullDuration();
    pos = std::clamp(pos, 0.0, total);
    if (started && pos == position_) return;  // finished children must not rewrite their value
    position_ = pos;
    if (!started) {
        if (pos < delay) return;
        started = true;
        Startup();
    }
    const double dur = Duration();
    const int n = LoopCount();
    const double p = std::max(0.0, pos - delay);
    int toLoop = 0;
    double local = 0;
    if (dur > 0) {
        // The very end belongs to the last loop: three loops of 2 s at p = 6 give loop 2 at 2 s,
        // not loop 3 at 0. At p = 3.5 the division below gives loop 1 at 1.5 s.
        if (n > 0 && p >= dur * n) {
            toLoop = n - 1;
            local = dur;
        } else {
            toLoop = static_cast<int>(std::floor(p / dur));
            local = p - toLoop * dur;
        }
    }
    // Each loop crossed is first shown at its end, so a long frame does not skip what lies late in
    // it. A callback may rewind and reset `loop_`, hence the check before it is changed.
    while (loop_ < toLoop) {
        ApplyLoop(loop_, dur, pass);
        if (pass.Interrupted()) return;
        ++loop_;
        OnLoopBoundary(true, pass);
        if (pass.Interrupted()) return;
    }
    while (loop_ > toLoop) {
        ApplyLoop(loop_, 0, pass);
        if (pass.Interrupted()) return;
        --loop_;
        OnLoopBoundary(false, pass);
        if (pass.Interrupted()) return;
    }
    ApplyLoop(loop_, local, pass);
    if (pass.Interrupted()) return;

    if (n < 0 || pos < total) {
        complete = false;
        return;
    }
    if (complete) return;
    // Set before the callback runs, so that a Rewind inside it can clear the flag for good.
    complete = true;
    if (!pass.silent && onComplete) {
        auto fn = onComplete;  // the callback may replace or drop the one it runs from
        fn();
    }
}

void Core::Rewind() {
    ++version;
    elapsed = 0;
    complete = false;
    if (!started) return;
    // Built after `version` was raised, so the walk in progress stops but this one does not.
    // `started` stays true: the start values captured first are kept.
    Pass quiet{this, version, true};
    Apply(0, quiet);  // time 0 of the sequence, whatever the loop's direction
    position_ = 0;
    loop_ = 0;
}

void Core::Complete() {
    if (killed) return;
    // With `loop_` at 2 this gives 3 loops, so FullDuration below is finite.
    if (LoopCount() < 0) loops = loop_ + 1;
    ++version;
    elapsed = FullDuration();
    Goto(FullDuration(), NewPass());
}

void Core::MarkKilled() {
    killed = true;
    playing = false;
    ++version;
}

void Tweener::Startup() {
    if (capture_) capture_();
}

void Tweener::Apply(double local, const Pass&) {
    float t = duration_ > 0 ? static_cast<float>(local / duration_) : 1.0f;
    if (write_) write_(Evaluate(ease, t));
}

void SequenceCore::Insert(Item item) {
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

void SequenceCore::Add(double start, std::shared_ptr<Core> tween) {
    // A start of 1 s, a delay of 0.5 s and 2 s of play reach 3.5 s. The length is read only here,
    // so the child's settings must be final, `nested` included: without it an endless child makes
    // the duration infinite.
    duration = std::max(duration, start + tween->FullDuration());
    lastInsert = start;
    Insert({start, std::move(tween), {}});
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    duration = std::max(duration, at);
    Insert({at, nullptr, std::move(callback)});
}

void SequenceCore::Shift(double seconds) {
    for (auto& i : items_) i.start += seconds;
    duration += seconds;
    lastInsert += seconds;
}

bool SequenceCore::Touches(const Node* node) const {
    if (target == node) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i.tween && i.tween->Touches(node); });
}

void SequenceCore::MarkKilled() {
    Core::MarkKilled();
    for (auto& i : items_)
        if (i.tween) i.tween->MarkKilled();
}

void SequenceCore::Apply(double local, const Pass& pass) {
    double x = local;
    if (ease != Ease::Linear && duration > 0)
        x = Evaluate(ease, static_cast<float>(local / duration)) * duration;
    const bool forward = x >= at_;
    at_ = x;
    if (forward) {
        // In time order, so a tween that starts where a callback sits captures what it set.
        for (size_t k = 0; k < items_.size(); ++k) {
            Item& i = items_[k];
            if (i.start > x) break;
            if (i.tween) {
                i.tween->Goto(x - i.start, pass);
            } else if (!i.fired) {
                i.fired = true;
                if (!pass.silent && i.callback) {
                    auto fn = i.callback;
                    fn();
                }
            }
            if (pass.Interrupted()) return;
        }
        return;
    }
    // Backwards (a Yoyo loop or a rewind): latest first, so the earliest start value wins.
    // Callbacks do not run; those now ahead are armed again.
    for (size_t k = items_.size(); k-- > 0;) {
        Item& i = items_[k];
        if (!i.tween) {
            // A callback at 0 never lies after x, so reaching 0 needs its own test to arm it
            // again.
            if (x <= 0 || i.start > x) i.fired = false;
            continue;
        }
        if (!i.tween->started) continue;
        double childPos = std::max(0.0, x - i.start);
        if (childPos < i.tween->position()) i.tween->Goto(childPos, pass);
        if (pass.Interrupted()) return;
    }
}

void SequenceCore::OnLoopBoundary(bool forward, const Pass& pass) {
    if (loopType != LoopType::Restart) return;  // Yoyo turns round where it is
    Pass quiet{pass.root, pass.version, true};
    // Jumping to 0 puts children back and arms callbacks for the next loop; jumping to the end
    // marks callbacks as fired without running them.
    Apply(forward ? 0 : duration, quiet);
}

}  // namespace engine::tween::detail
