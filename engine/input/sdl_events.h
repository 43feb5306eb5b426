#pragma once
#include <SDL.h>

namespace engine::input {

class Input;

/// Hands one SDL event to `input`: mouse (left button) as pointer 0, fingers as pointers (the
/// touch-emulated mouse events are skipped, the fingers already came), keys by SDL key name
/// (repeats skipped), the accelerometer opened by Input::OpenSdlDevices, and focus loss as a
/// release of everything held. Positions are scaled from window points to the engine's screen
/// pixels. Returns whether the event was input.
bool FeedSdlEvent(Input& input, const SDL_Event& event);

}  // namespace engine::input
