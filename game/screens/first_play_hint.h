#pragma once
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}

/// The first level of a first launch tells the player what to do: a pulsing pointer with
/// "Hold to pour" over the pour button of a liquid the target needs, until the first pour;
/// then one over the check button, until the scan begins. After that it never shows again.
class FirstPlayHint : public engine::Behaviour<FirstPlayHint> {
public:
    /// The pour hint; it moves onto the pour button it points at.
    engine::Node* pourHint = nullptr;
    /// The check hint, on the check button.
    engine::Node* checkHint = nullptr;
    /// The liquid pour buttons, red, yellow, blue.
    std::vector<engine::ui::Button*> waterGroup;
    /// Pulse: scale swing and beats per second.
    float pulseScale = 0.08f;
    float pulseRate = 1.5f;

    enum class Stage { Waiting, Pour, Check, Done };
    Stage stage() const { return stage_; }

    void Update() override;

private:
    void ShowOnly(engine::Node* hint);
    engine::ui::Button* PourButton() const;

    Stage stage_ = Stage::Waiting;
    bool poured_ = false;
};
