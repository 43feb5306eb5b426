/*
 * Keeps the started coroutines in one list and resumes each when its wait is over. Start runs a
 * routine to its first wait; from then on the two passes ask Ready about the innermost coroutine
 * of each chain and let Advance resume it. An entry whose routine ended or was stopped only gets
 * id 0, and Purge destroys it once passDepth_ is back at 0, since until then it may still be on
 * the call stack.
 */
#include "engine/routines/routine_runner.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        // Rethrown only to learn its type. The coroutine then counts as done, so a parent awaiting
        // it resumes as after a normal end.
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine ended by an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "routine ended by an unknown exception\n");
    }
}

namespace {
// Stopped entries (id 0) are destroyed only here, never while their coroutine may be running.
template <class Entries, class DestroyFn>
void Purge(Entries& entries, DestroyFn destroy) {
    for (auto& e : entries)
        if (e.id == 0 && e.top) destroy(e.top), e.top = {};
    std::erase_if(entries, [](auto& e) { return !e.top; });
}
}  // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e.top) Destroy(e.top);
}

void RoutineRunner::Destroy(Routine::Handle top) {
    // Read before the promise goes with its frame. Innermost goes first, so a child never outlives
    // locals of its parent that it refers to.
    Routine::Handle child = top.promise().child;
    if (child) Destroy(child);
    top.destroy();
}

Routine::Handle RoutineRunner::Leaf(Routine::Handle top) {
    while (top.promise().child) top = top.promise().child;
    return top;
}

bool RoutineRunner::Advance(Routine::Handle top) {
    Routine::Handle h = Leaf(top);
    h.promise().wait = WaitKind::None;
    h.resume();
    // Awaited children start, and parents of ended ones resume, within this same call, so nesting
    // costs no frame.
    for (;;) {
        auto& p = h.promise();
        if (h.done()) {
            if (h == top) return false;
            Routine::Handle parent = top;
            while (parent.promise().child != h) parent = parent.promise().child;
            h.destroy();
            // Cleared before the parent resumes, or Leaf and Destroy would follow a destroyed
            // handle.
            parent.promise().child = {};
            parent.promise().wait = WaitKind::None;
            h = parent;
            h.resume();
            continue;
        }
        if (p.wait == WaitKind::Child) {
            h = p.child;
            // Set before its first run: WaitSeconds reads the clock to work out its wake time.
            h.promise().time = &time_;
            h.resume();
            continue;
        }
        return true;
    }
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().time = &time_;
    unsigned long id = nextId_++;
    // Listed before it runs, so StopOwner reaches it even during its first stretch.
    entries_.push_back({id, owner, h, time_.frameCount});
    ++passDepth_;
    bool alive = Advance(h);
    --passDepth_;
    if (!alive)
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
    if (passDepth_ == 0) Purge(entries_, [this](Routine::Handle r) { Destroy(r); });
    return {id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.id = 0;
}

void RoutineRunner::StopOwner(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && e.id != 0) e.id = 0;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    // Id 0 would match stopped entries that still await Purge.
    if (!handle) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](auto& e) { return e.id == handle.id; });
}

bool RoutineRunner::Ready(Routine::Handle leaf, bool endOfFrame) const {
    auto& p = leaf.promise();
    switch (p.wait) {
        case WaitKind::EndOfFrame:
            return endOfFrame;
        case WaitKind::NextFrame:
            return !endOfFrame;
        // At 0.1 s a frame, a 0.25 s wait begun at 2.0 may end from 2.21 on: not at 2.2, but at
        // 2.3.
        case WaitKind::Seconds:
            // Ending a little early is nearer the wake time than most of a frame late; under
            // half a frame, so a wait of one and a half frames still takes two.
            return !endOfFrame && time_.frameCount > p.waitFrame &&
                   time_.time >= p.wakeTime - 0.4 * time_.deltaTime;
        case WaitKind::Until:
            return !endOfFrame && p.condition && p.condition();
        default:
            return !endOfFrame;
    }
}

void RoutineRunner::RunFramePass() {
    RunPass(false);
}

void RoutineRunner::RunEndOfFramePass() {
    RunPass(true);
}

void RoutineRunner::RunPass(bool endOfFrame) {
    ++passDepth_;
    // Routines started during this pass land past count; Start has already run them to their first
    // wait.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id == 0 || !e.top) continue;
        Routine::Handle top = e.top;
        WaitKind wait = Leaf(top).promise().wait;
        // Started this frame: only a timed or conditional wait may already be over.
        if (!endOfFrame && e.startFrame == time_.frameCount &&
            (wait == WaitKind::NextFrame || wait == WaitKind::EndOfFrame))
            continue;
        if (!Ready(Leaf(top), endOfFrame)) continue;
        unsigned long id = e.id;  // e may move: Advance can start routines
        if (!Advance(top))
            for (auto& f : entries_)
                if (f.id == id) f.id = 0;
    }
    --passDepth_;
    if (passDepth_ == 0) Purge(entries_, [this](Routine::Handle h) { Destroy(h); });
}

}  // namespace engine
