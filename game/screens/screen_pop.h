#pragma once
#include <functional>

#include "engine/scene/component.h"

/// Screens and popups enter with a short scale-in each time they are shown, and can leave with
/// a short scale-out before they are hidden, so nothing appears or vanishes in a hard cut.
class ScreenPop : public engine::Behaviour<ScreenPop> {
public:
    /// Scale the entrance starts from and the exit ends at; 1 for no scaling.
    float fromScale = 0.85f;
    /// Seconds.
    float inSeconds = 0.18f;
    float outSeconds = 0.12f;
    /// Also fade the node's own pictures in from clear (a dim backdrop).
    bool fade = false;

    void OnEnable() override;
    /// Scales out, then hides the object and runs `then` (if any).
    void Leave(std::function<void()> then = {});

private:
    /// The authored alpha of the faded pictures, taken at the first entrance.
    float alpha_ = -1;
};
