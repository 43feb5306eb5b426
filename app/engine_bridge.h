#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

/// A button the player can see and press: its dotted id and its rectangle in window pixels.
struct ButtonInfo {
    std::string id;
    float x = 0, y = 0, w = 0, h = 0;
};

enum class PointerPhase { Down, Up, Move };

// The control channel's view of the engine's input and UI rooms: scripted input enters through the
// same queue as the platform's events, so it meets the same hit testing.
void InjectPointer(engine::Engine& engine, PointerPhase phase, float x, float y);
/// False when `key` names no key the engine knows.
bool InjectKey(engine::Engine& engine, const std::string& key, bool down);
void InjectTilt(engine::Engine& engine, float x);
/// Gives the tilt back to the arrow keys (and a sensor) after InjectTilt.
void ResetTilt(engine::Engine& engine);
/// Every visible, interactable button, in window pixels.
std::vector<ButtonInfo> VisibleButtons(engine::Engine& engine);
/// PNG of the current frame (drawn now if the run draws on demand); false with a reason in `error`.
bool TakeScreenshot(engine::Engine& engine, const std::string& path, std::string& error);

}  // namespace app
