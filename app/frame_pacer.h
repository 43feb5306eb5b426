#pragma once

#include <chrono>

namespace app {

/// Holds a window's frames to the display's rate when presenting does not wait for the display
/// (no vsync, a virtual display, a driver that ignores it). Where presenting does wait, a frame
/// ends on its due time and no sleep is needed.
///
///     const double dt = pacer.BeginFrame(Clock::now());  // the frame's game time
///     ... run and present the frame ...
///     std::this_thread::sleep_until(pacer.due());
///
/// A frame that starts on time (woken at most a quarter period late) is stamped with its due
/// time, so on-time frames are exactly one period long and timed waits end on the same frame
/// as headless. A late frame is stamped when it starts; the beat holds unless it is a whole
/// period late.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The display's refresh rate; 0 or less when unknown (60 Hz then).
    explicit FramePacer(int refreshHz = 0) { SetRefreshRate(refreshHz); }
    void SetRefreshRate(int refreshHz);
    double period() const { return period_; }

    /// Seconds of game time for the frame starting at `now` (one period for the first).
    double BeginFrame(Clock::time_point now);
    /// When the next frame should start; call BeginFrame at or after it.
    Clock::time_point due() const { return due_; }

private:
    double period_ = 1.0 / 60;
    bool started_ = false;
    Clock::time_point stamp_{};
    Clock::time_point due_{};
};

}  // namespace app
