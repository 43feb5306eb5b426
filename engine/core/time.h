#pragma once

namespace engine {

/// The game clock. Window mode advances it by the real frame time, headless mode by exactly
/// 1/60 s per frame.
struct Time {
    /// Seconds of game time since the previous frame (0 while the engine is paused).
    float deltaTime = 0;
    /// Seconds of game time since the start. Double, so a frame still moves it by exactly its
    /// length hours into a session: timed waits compare against it. Stands still while paused.
    double time = 0;
    /// Seconds since the previous frame, paused or not.
    float unscaledDeltaTime = 0;
    /// Seconds run since the start, paused or not.
    double unscaledTime = 0;
    /// Seconds per physics step.
    float fixedDeltaTime = 0.02f;
    /// Seconds of game time simulated by physics steps so far.
    double fixedTime = 0;
    /// Frames run so far; the first frame is 1.
    long frameCount = 0;
    /// Physics steps run so far.
    long fixedStepCount = 0;
};

/// Where the last frame's wall time went, in ms, to tell a long frame's cause; update holds the
/// routines that wait for the frame's end too.
struct FrameCosts {
    double input = 0, physics = 0, update = 0, draw = 0;
};

}  // namespace engine
