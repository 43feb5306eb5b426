#pragma once
#include <SDL.h>

namespace engine {
class Engine;
}

namespace app {

/// One window event: quitting (closing the window, Esc), resizing, and everything else to the
/// input room. False when the player asked to quit.
bool HandleWindowEvent(engine::Engine& engine, const SDL_Event& event);

}  // namespace app
