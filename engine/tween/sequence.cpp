/*
 * Builds a timeline by placing tweens and callbacks into the SequenceCore that copies of the
 * handle share. A builder call first gets the core from seq(), which yields null once the sequence
 * is started, killed or nested; tweens must then pass Adopt(), which takes them over from the
 * runner. A refused call leaves the timeline unchanged and still returns the sequence, so a chain
 * carries on.
 */
#include "engine/tween/sequence.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/tween/runner.h"

namespace engine::tween {

Sequence::Sequence(Engine& engine) : Sequence(engine.tweens()) {}

Sequence::Sequence(Runner& runner) : Fluent(std::make_shared<detail::SequenceCore>()) {
    core_->runner = runner.link();
}

detail::SequenceCore* Sequence::seq() const {
    if (!core_ || core_->killed || core_->started || core_->nested) {
        if (core_ && core_->started)
            std::fprintf(stderr, "tween sequence: cannot add to a sequence that has started\n");
        return nullptr;
    }
    // The cast holds because the constructors put nothing but a SequenceCore into a Sequence.
    return static_cast<detail::SequenceCore*>(core_.get());
}

bool Sequence::Adopt(const Handle& tween) {
    auto& c = tween.core_;
    if (!c || c->killed || c->nested || c == core_) return false;
    if (c->started) {
        std::fprintf(stderr, "tween sequence: cannot add a tween that has started\n");
        return false;
    }
    if (c->registered) {  // played but not yet moved: the sequence drives it now
        auto link = c->runner.lock();
        // Detach, not Remove: Remove would kill the tween being taken over.
        if (link && *link) (*link)->Detach(*c);
    }
    c->nested = true;
    c->playing = false;
    return true;
}

Sequence& Sequence::Append(const Handle& tween) {
    // seq() is tested before Adopt(), so a sequence that takes no more items leaves the tween with
    // its runner.
    if (auto* s = seq(); s && Adopt(tween)) s->Add(s->duration, tween.core_);
    return *this;
}

Sequence& Sequence::Join(const Handle& tween) {
    if (auto* s = seq(); s && Adopt(tween)) s->Add(s->lastInsert, tween.core_);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Handle& tween) {
    if (auto* s = seq(); s && Adopt(tween)) s->Add(atTime > 0 ? atTime : 0, tween.core_);
    return *this;
}

Sequence& Sequence::Prepend(const Handle& tween) {
    if (auto* s = seq(); s && Adopt(tween)) {
        // Shifting must come first, or the new tween would be moved along with the rest.
        s->Shift(tween.core_->FullDuration());
        s->Add(0, tween.core_);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = seq()) s->AddCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto* s = seq()) s->AddCallback(atTime > 0 ? atTime : 0, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq(); s && seconds > 0) s->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq(); s && seconds > 0) s->Shift(seconds);
    return *this;
}

}  // namespace engine::tween
