#pragma once

namespace engine {
namespace input {
class Input;
}
namespace ui {

/// The UI canvas's input routing (stub).
class UiSystem {
public:
    /// Hands this frame's pointer events to the buttons before the world sees them.
    void ProcessInput(input::Input& /*input*/) {}
};

}  // namespace ui
}  // namespace engine
