#include "app/platform_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/autoplay.h"
#include "app/control_channel.h"
#include "app/frame_pacer.h"
#include "app/line_reader.h"
#include "app/quit_signals.h"
#include "app/window_events.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace app {

void PlatformLoop::TakeCommands() {
    if (def_.autoplay) {
        // Every turn of the bot ends on a command that waits for frames, or on quit.
        while (!def_.channel->waiting() && !def_.channel->quitRequested())
            def_.channel->Submit(def_.autoplay->Next());
        return;
    }
    if (!def_.commands) return;
    while (!def_.channel->waiting() && !def_.channel->quitRequested()) {
        auto line = def_.commands->TryPop();
        if (!line) return;
        def_.channel->Submit(*line);
    }
}

bool PlatformLoop::PumpWindowEvents() {
    SDL_Event event;
    bool keepGoing = true;
    while (SDL_PollEvent(&event))
        if (!HandleWindowEvent(engine_, event)) keepGoing = false;
    return keepGoing;
}

int PlatformLoop::WindowRefreshRate() {
    SDL_Window* window = engine_.renderer() ? engine_.renderer()->window() : nullptr;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool PlatformLoop::FrameLimitReached() const {
    return def_.maxFrames > 0 && engine_.frame() >= def_.maxFrames;
}

int PlatformLoop::Run() {
    FramePacer pacer;
    while (!FrameLimitReached() && !QuitSignal()) {
        // Without vsync presenting does not wait for the display: the wait is here instead,
        // after the last frame's answers went out and before this frame's input is read.
        if (def_.window && engine_.frame() > 0) {
            pacer.SetRefreshRate(WindowRefreshRate());
            std::this_thread::sleep_until(pacer.due());
        }
        TakeCommands();
        if (def_.channel && def_.channel->quitRequested()) break;

        if (!def_.window) {
            // Headless and driven: time moves only when a command asks for frames.
            if (def_.commands && !def_.channel->waiting()) {
                if (def_.commands->ended()) break;  // nobody can move the clock any more
                if (auto line = def_.commands->WaitPop(std::chrono::milliseconds(100)))
                    def_.channel->Submit(*line);
                continue;
            }
            engine_.RunFrame(kVirtualFrame);
        } else {
            // Before the first frame the window may still be in the making on a thread of its
            // own (see Renderer): its events wait until the first frame is drawn.
            if (engine_.frame() > 0 && !PumpWindowEvents()) break;
            const double dt = pacer.BeginFrame(FramePacer::Clock::now());
            engine_.RunFrame(std::clamp(float(dt), 0.0f, kMaxFrame));
        }
        if (def_.channel) def_.channel->AfterFrame();
    }
    if (def_.channel) {
        if (FrameLimitReached())
            def_.channel->Abandon("the run ended at frame " + std::to_string(engine_.frame()) +
                                  " (--frames)");
        else
            def_.channel->Abandon("the game is quitting");
    }
    return 0;
}

}  // namespace app
