/*
 * Handles one SDL event: closing the window or pressing Esc returns false to end the run, and
 * everything else goes on to the engine's input.
 */
#include "app/window_events.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_events.h"
#include "engine/render/renderer.h"

namespace app {

bool HandleWindowEvent(engine::Engine& engine, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) return false;
            break;
        case SDL_WINDOWEVENT:
            // Sent for resizes by the user and by the program alike; data1 is the width, data2 the
            // height.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                engine.Resize(event.window.data1, event.window.data2);
            }
            break;
        default:
            break;
    }
    engine::input::FeedSdlEvent(engine.input(), event);
    return true;
}

}  // namespace app
