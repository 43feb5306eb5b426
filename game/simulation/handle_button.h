#pragma once
#include "engine/scene/component.h"
#include "game/simulation/type_button.h"

/// A pour button: pours its kind while held. Only one ingredient at a time (through
/// isPumping of GameController); a release always clears the flag and stops its group.
/// Put it on a node with a ui::Button; it listens to the button's press and release.
class HandleButton : public engine::Behaviour<HandleButton> {
public:
    TypeButton type = TypeButton::waterRed;

    HandleButton() = default;
    explicit HandleButton(TypeButton t) : type(t) {}
    HandleButton(const HandleButton&) = default;

    void Awake() override;
    void OnPointerDown();
    void OnPointerUp();
};
