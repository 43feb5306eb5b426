#include "engine/render/window_maker.h"

#include <cstring>

namespace engine::render {

WindowPtr OpenWindow(const std::string& title, int width, int height, std::string& error) {
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, SDL_WINDOW_RESIZABLE));
    if (!window) error = std::string("render: cannot open a window: ") + SDL_GetError();
    return window;
}

RendererPtr CreateWindowRenderer(SDL_Window* window, bool vsync, std::string& note) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
#ifndef __EMSCRIPTEN__
    // Every frame path is tuned for SDL's software renderer, and a GL context costs a good part
    // of start-up (and, on a GL drawn in software, several times the CPU per frame). The window's
    // pixels go straight to the display, never through a GL texture. SDL_RENDER_DRIVER still
    // picks another renderer.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (RendererPtr software{
                SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)})
            return software;
        note = std::string("render: no window framebuffer (") + SDL_GetError() +
               "), drawing through the hardware renderer";
    }
#endif
    RendererPtr renderer(SDL_CreateRenderer(window, -1, flags));
    if (!renderer) {
        note = std::string("render: no hardware renderer (") + SDL_GetError() +
               "), drawing in software";
        renderer.reset(
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    return renderer;
}

bool WindowsMadeAside() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    // Xlib is made thread-safe by SDL; other drivers want their windows on the main thread.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
#endif
}

WindowMaker::WindowMaker(Def def)
    : thread_([this, def = std::move(def)] {
          made_.window = OpenWindow(def.title, def.width, def.height, made_.error);
          if (!made_.window) return;
          made_.renderer = CreateWindowRenderer(made_.window.get(), def.vsync, made_.note);
          if (!made_.renderer) {
              made_.error = std::string("render: no renderer for the window: ") + SDL_GetError();
              return;
          }
          // A GL context is current on one thread at a time: let it go, so the main thread's
          // first draw takes it.
          if (SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(made_.window.get(), nullptr);
      }) {}

WindowMaker::~WindowMaker() {
    if (thread_.joinable()) thread_.join();
}

WindowMaker::Made WindowMaker::Take() {
    if (thread_.joinable()) thread_.join();
    return std::move(made_);
}

}  // namespace engine::render
