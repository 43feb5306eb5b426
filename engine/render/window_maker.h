#pragma once
#include <SDL.h>

#include <string>
#include <thread>

#include "engine/render/sdl_handles.h"

namespace engine::render {

/// A window opened at the screen's centre, resizable; null with `error` set on failure.
WindowPtr OpenWindow(const std::string& title, int width, int height, std::string& error);
/// The renderer for `window`: SDL's software renderer on the window's own framebuffer (outside
/// the browser, unless SDL_RENDER_DRIVER names one), else hardware, else software drawn through
/// a texture (`note` says why), else null.
RendererPtr CreateWindowRenderer(SDL_Window* window, bool vsync, std::string& note);
/// Whether the video driver lets a window and its renderer be made off the main thread (X11).
bool WindowsMadeAside();

/// A window and its renderer made on a thread of their own: creating a GL context costs a good
/// part of start-up, and the game can be built meanwhile. Until Take, nothing else may use
/// SDL's video, events included.
class WindowMaker {
public:
    struct Def {
        std::string title;
        int width = 1, height = 1;
        bool vsync = true;
    };
    struct Made {
        WindowPtr window;      // null with `error` set when none could be opened
        RendererPtr renderer;  // null with `error` set when none could be made for the window
        std::string note, error;
    };

    explicit WindowMaker(Def def);
    /// Waits for the thread; what it made and nobody took goes.
    ~WindowMaker();
    WindowMaker(const WindowMaker&) = delete;
    WindowMaker& operator=(const WindowMaker&) = delete;

    /// Waits for the thread and hands over what it made (once).
    Made Take();

private:
    Made made_;
    std::thread thread_;
};

}  // namespace engine::render
