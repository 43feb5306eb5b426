#include "app/sdl_session.h"

#include <SDL.h>

#include <string>

namespace app {

std::unique_ptr<SdlSession> SdlSession::Open(std::string& error) {
    // One pointer stream per device: a touch must not also arrive as a mouse click, nor a mouse
    // click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // Portrait phones: keep the screen as the window is, never rotate it under the player.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR | SDL_INIT_HAPTIC) != 0) {
        // Sensors and haptics are missing on many desktops; video is what matters.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL could not start: ") + SDL_GetError();
            return nullptr;
        }
    }
    std::unique_ptr<SdlSession> session(new SdlSession());
    // Without a display SDL falls back to drawing offscreen: a window nobody can see or close.
    // Only take that when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "no display to open a window on (SDL fell back to its " + driver + " driver)";
        return nullptr;
    }
    return session;
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

}  // namespace app
