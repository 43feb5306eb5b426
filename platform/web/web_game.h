#pragma once
#include <deque>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/state_registry.h"

namespace engine {
class Engine;
}
namespace app {
class ControlChannel;
class SdlSession;
}  // namespace app

namespace web {

/// One run of the game in a page. The browser owns the loop, so this is the body of one frame
/// (`Tick`) rather than a loop of its own: it waits for the art to decode, builds the engine at
/// the page's pixel size, then each frame takes the page's command lines, its resizes and SDL's
/// events, and runs the engine on the real clock.
class WebGame {
public:
    explicit WebGame(app::Options options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// One frame; false once the game has quit (the quit command).
    bool Tick(double nowSeconds);
    /// A command line from the page's script, run between frames like the native --control.
    void Queue(std::string line) { lines_.push_back(std::move(line)); }
    /// Device motion from the page in m/s² (gravity included, +y up when upright).
    void Motion(float x, float y, float z);

private:
    bool Start();
    void TakeCommands();
    void FollowPage();
    /// The engine and the canvas at the page's size and safe area.
    void FitToPage();

    app::Options options_;
    std::unique_ptr<app::SdlSession> sdl_;
    std::unique_ptr<engine::Engine> engine_;
    app::StateRegistry state_;
    std::unique_ptr<app::ControlChannel> channel_;
    std::deque<std::string> lines_;
    double last_ = 0;
    bool artRequested_ = false;
    bool fixedSafeArea_ = false;
};

}  // namespace web
