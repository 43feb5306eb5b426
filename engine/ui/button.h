#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/event.h"

namespace engine::ui {

class UiSystem;

/// Something to press. Presses reach it through the raycast-target graphics of its node and its
/// children (give the button node an Image); the nearest Button above the graphic hit gets them.
///
/// - onPointerDown: a pointer went down on it.
/// - onPointerUp: that pointer went up, wherever it is now, also when the button was hidden
///   meanwhile (so a held pour always ends).
/// - onClick: after onPointerUp, when the pointer went up over this button, it is still shown
///   and interactable, and the press did not turn into a scroll drag.
/// A non-interactable button still blocks what is behind it but hears nothing.
/// While held, the button and everything under it draw smaller and darker (its pressed look);
/// while not interactable they draw faded (its disabled look).
///
/// Listeners are not copied when a node is cloned: wire the copy's own.
class Button : public Behaviour<Button> {
public:
    Button() = default;
    /// `id` is a dotted name such as "main.check" by which the control channel finds it.
    explicit Button(std::string id) : id_(std::move(id)) {}
    Button(const Button& other)
        : Behaviour<Button>(other),
          pressedScale(other.pressedScale),
          pressedShade(other.pressedShade),
          disabledAlpha(other.disabledAlpha),
          id_(other.id_),
          interactable_(other.interactable_) {}
    ~Button() override;

    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// A pointer is down on it right now.
    bool isPressed() const { return pressedBy_ != nullptr; }

    /// The pressed look: size about the button's centre, and brightness, while held (1: none).
    float pressedScale = 0.93f;
    float pressedShade = 0.88f;
    /// Opacity of the disabled look (1: none).
    float disabledAlpha = 0.45f;

    Event onPointerDown;
    Event onPointerUp;
    Event onClick;

private:
    friend class UiSystem;
    std::string id_;
    bool interactable_ = true;
    UiSystem* pressedBy_ = nullptr;  // set while a press holds it, so a destroyed button is let go
};

}  // namespace engine::ui
