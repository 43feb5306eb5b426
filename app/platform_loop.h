#pragma once

namespace engine {
class Engine;
}

namespace app {

class Autoplay;
class ControlChannel;
class LineReader;

struct PlatformLoopDef {
    /// Window events and the real clock; off: the virtual clock and no events.
    bool window = true;
    /// Quit after this many frames; 0: until told to.
    long maxFrames = 0;
    /// Command lines and the channel that runs them; both null without --control.
    LineReader* commands = nullptr;
    ControlChannel* channel = nullptr;
    /// The bot, when it is the command source (then `commands` is null).
    Autoplay* autoplay = nullptr;
};

/// The run's outer loop: takes command lines between frames, turns window events into input,
/// measures or fakes the clock, and quits on Esc, on closing the window, on the quit command or
/// after the frame limit.
class PlatformLoop {
public:
    PlatformLoop(engine::Engine& engine, PlatformLoopDef def) : engine_(engine), def_(def) {}
    /// Runs until quitting; the process exit code.
    int Run();

    /// Seconds of the virtual clock per headless frame.
    static constexpr float kVirtualFrame = 1.0f / 60.0f;
    /// Longest real frame the game is told about (seconds): a stall must not tunnel physics.
    static constexpr float kMaxFrame = 0.1f;

private:
    void TakeCommands();
    bool PumpWindowEvents();  // false: the player asked to quit
    bool FrameLimitReached() const;
    /// The window's display refresh rate in Hz; 0 when unknown.
    int WindowRefreshRate();

    engine::Engine& engine_;
    PlatformLoopDef def_;
};

}  // namespace app
