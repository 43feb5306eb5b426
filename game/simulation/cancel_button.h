#pragma once
#include "engine/scene/component.h"

/// The empty-cup button: tips the cup while held (refused during the closing sequence).
/// Put it on a node with a ui::Button.
class CancelButton : public engine::Behaviour<CancelButton> {
public:
    CancelButton() = default;
    CancelButton(const CancelButton&) = default;

    void Awake() override;
    void OnPointerDown();
    void OnPointerUp();
};
