/*
 * Applies a handle's calls to the Core it shares with its copies, mostly ignoring them when the
 * core is missing, killed or nested in a sequence. A tween joins its runner on the first play, so
 * it needs a runner link by then, from its target node or its sequence constructor. Completing
 * runs callbacks that may change the same core, so its state is checked again afterwards.
 */
#include "engine/tween/tween.h"

#include <cstdio>
#include <limits>

#include "engine/tween/runner.h"

namespace engine::tween {

namespace {
// Null both when the link has expired and when the pointer it shares is null.
Runner* Lock(const detail::RunnerLink& link) {
    auto p = link.lock();
    return p ? *p : nullptr;
}
}  // namespace

bool Handle::IsActive() const {
    return core_ && !core_->killed && (core_->registered || core_->nested);
}

bool Handle::IsPlaying() const {
    if (!IsActive() || core_->complete) return false;
    // Adopt() clears `playing` on a nested tween, so `started` answers for it.
    return core_->nested ? core_->started : core_->playing;
}

bool Handle::IsComplete() const {
    return core_ && core_->complete;
}

float Handle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->FullDuration() : core_->Duration());
}

float Handle::Elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0;
}

bool Handle::Editable() const {
    return core_ && !core_->killed && !core_->nested;
}

void Handle::DoSetEase(Ease ease) {
    if (Editable()) core_->ease = ease;
}
void Handle::DoSetDelay(float seconds) {
    if (Editable()) core_->delay = seconds > 0 ? seconds : 0;
}
void Handle::DoSetLoops(int count, LoopType type) {
    if (!Editable()) return;
    // Every negative count is stored as -1, so -5 also loops forever.
    core_->loops = count < 0 ? -1 : count;
    core_->loopType = type;
}
void Handle::DoSetAutoKill(bool on) {
    if (Editable()) core_->autoKill = on;
}
void Handle::DoSetTarget(Node* node) {
    if (!core_ || core_->killed) return;
    core_->target = node;
    // A live runner already linked is kept; the node's own is only taken when there is none.
    if (node && !Lock(core_->runner)) core_->runner = RunnerOf(*node).link();
}
void Handle::DoOnComplete(std::function<void()> fn) {
    if (core_ && !core_->killed) core_->onComplete = std::move(fn);
}

void Handle::DoPlay() {
    if (!core_ || core_->killed || core_->nested) return;
    if (!core_->registered) {
        Runner* runner = Lock(core_->runner);
        if (!runner) {
            std::fprintf(stderr, "tween not played: no runner (give it a target node)\n");
            return;
        }
        runner->Add(core_);
    }
    // A tween resting at its end stays there; DoRestart() rewinds before it comes here.
    if (!core_->complete) core_->playing = true;
}

void Handle::DoPause() {
    if (IsActive() && !core_->nested) core_->playing = false;
}

void Handle::DoRestart() {
    if (!core_ || core_->killed || core_->nested) return;
    core_->Rewind();
    DoPlay();
}

void Handle::Kill(bool complete) {
    if (!core_ || core_->killed || core_->nested) return;
    if (complete) core_->Complete();
    // A callback run by Complete() may have killed this tween already.
    if (core_->killed) return;
    if (Runner* runner = core_->registered ? Lock(core_->runner) : nullptr)
        runner->Remove(*core_);
    else
        core_->MarkKilled();
}

void Handle::Complete() {
    if (!core_ || core_->killed || core_->nested) return;
    core_->Complete();
    if (core_->killed || !core_->complete) return;  // its OnComplete restarted or killed it
    if (core_->autoKill)
        Kill();
    else
        core_->playing = false;
}

namespace detail {
Tween MakeTween(float duration, std::function<void()> capture, std::function<void(float)> write,
                Node* target) {
    auto core = std::make_shared<Tweener>(duration > 0 ? duration : 0, std::move(capture),
                                          std::move(write));
    Tween t(core);
    if (target) t.SetTarget(target);
    return t;
}
}  // namespace detail

}  // namespace engine::tween
