/*
 * Sorts SDL events by type and turns the input ones into calls on Input. Mouse coordinates pass
 * through ToScreen and touches through FeedFinger, so both reach the pointer calls in the same
 * screen pixels. A true result also covers events that were recognised but dropped, such as key
 * repeats.
 */
#include "engine/input/sdl_events.h"

#include "engine/engine.h"
#include "engine/input/accelerometer.h"
#include "engine/input/input.h"

namespace engine::input {

namespace {

// Window points to screen pixels: they differ on high-density displays.
Vec2 ToScreen(Input& input, Uint32 windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or reports no size, which also avoids a
    // division by zero. A 400-point-wide window on an 800-pixel screen gives sx = 2, so x = 150
    // becomes 300.
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(input.engine().screenWidth()) / ww;
            sy = static_cast<float>(input.engine().screenHeight()) / wh;
        }
    }
    return {x * sx, y * sy};
}

bool FeedFinger(Input& input, const SDL_TouchFingerEvent& f, Uint32 type) {
    bool begin = type == SDL_FINGERDOWN;
    bool end = type == SDL_FINGERUP;
    // Input maps SDL's finger id to a pointer id; a negative one means there is no pointer to
    // drive, yet the event still counts as input.
    int id = input.FingerPointer(static_cast<long long>(f.fingerId), begin, end);
    if (id < 0) return true;
    // Finger positions are fractions of the window.
    float x = f.x * input.engine().screenWidth();
    float y = f.y * input.engine().screenHeight();
    if (begin)
        input.PointerDown(id, x, y);
    else if (end)
        input.PointerUp(id, x, y);
    else
        input.PointerMove(id, x, y);
    return true;
}

}  // namespace

bool FeedSdlEvent(Input& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return true;
            Vec2 p = ToScreen(input, b.windowID, b.x, b.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.PointerDown(0, p.x, p.y);
            else
                input.PointerUp(0, p.x, p.y);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 p = ToScreen(input, m.windowID, m.x, m.y);
            input.PointerMove(0, p.x, p.y);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return FeedFinger(input, event.tfinger, event.type);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return true;
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            // SDL gives an empty string for a key without a name, so there is nothing to report it
            // under.
            if (!name || !*name) return true;
            if (event.type == SDL_KEYDOWN)
                input.KeyDown(name);
            else
                input.KeyUp(name);
            return true;
        }
        case SDL_SENSORUPDATE: {
            Accelerometer* a = input.accelerometer();
            // Readings from another sensor are left unhandled, so the caller sees false.
            if (!a || event.sensor.which != a->instanceId()) return false;
            const float* d = event.sensor.data;
            input.SetAcceleration(
                {Accelerometer::ToG(d[0]), Accelerometer::ToG(d[1]), Accelerometer::ToG(d[2])});
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here, so
                // held input would otherwise stay down.
                input.ReleaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine::input
