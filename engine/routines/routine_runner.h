#pragma once
#include <vector>

#include "engine/core/time.h"
#include "engine/routines/routine.h"

namespace engine {

class Component;

/// Owns every running routine and resumes them at the frame loop's routine and end-of-frame
/// passes. A routine started from inside another runs at once up to its first wait.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();

    RoutineHandle Start(Component* owner, Routine routine);
    /// Ends the routine where it waits; nothing after its wait runs.
    void Stop(RoutineHandle handle);
    void StopOwner(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int count() const { return static_cast<int>(entries_.size()); }

    /// After Update: resume what waits for the next frame, a time or a condition.
    void RunFramePass();
    /// After drawing: resume what waits for the end of the frame.
    void RunEndOfFramePass();

private:
    struct Entry {
        unsigned long id;
        Component* owner;
        Routine::Handle top;
        long startFrame;  // a NextFrame wait set in the frame it started waits for the next one
    };
    /// Resumes the innermost routine; returns false once the whole chain has ended.
    bool Advance(Routine::Handle top);
    static Routine::Handle Leaf(Routine::Handle top);
    void RunPass(bool endOfFrame);
    bool Ready(Routine::Handle leaf, bool endOfFrame) const;
    void Destroy(Routine::Handle top);

    const Time& time_;
    std::vector<Entry> entries_;
    unsigned long nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace engine
