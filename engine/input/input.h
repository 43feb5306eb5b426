#pragma once

namespace engine::input {

/// Touch, keys, acceleration and vibration (stub).
class Input {
public:
    /// Clears this frame's down and up edges.
    void EndFrame() {}
};

}  // namespace engine::input
