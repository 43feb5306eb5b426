#pragma once

namespace engine::tween {

/// Advances every live tween once per frame (stub).
class Runner {
public:
    void Advance(float /*dt*/) {}
};

}  // namespace engine::tween
