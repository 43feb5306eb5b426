/*
 * Has the UiSystem holding a press let go of a dying button.
 */
#include "engine/ui/button.h"

#include "engine/ui/ui_system.h"

namespace engine::ui {

Button::~Button() {
    if (pressedBy_) pressedBy_->Forget(this);
}

}  // namespace engine::ui
