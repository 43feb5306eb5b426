/*
 * Turns a press of the button into TiltGob with a sound, and its release into UnTiltGob.
 */
#include "game/simulation/cancel_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/levels/game_controller.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/play_links.h"

void CancelButton::Awake() {
    if (auto* button = node().GetComponent<engine::ui::Button>()) {
        button->onPointerDown.AddListener([this] { OnPointerDown(); });
        button->onPointerUp.AddListener([this] { OnPointerUp(); });
    }
}

void CancelButton::OnPointerDown() {
    GameController* gc = GameController::Ins;
    if (!gc || gc->isChecking) return;
    PlayGameSound(SoundType::Clear);
    if (gc->GobGroup) gc->GobGroup->TiltGob();
}

// Unlike the press, the release is not refused during the check: a hold begun before it must still
// end its tilt.
void CancelButton::OnPointerUp() {
    GameController* gc = GameController::Ins;
    if (gc && gc->GobGroup) gc->GobGroup->UnTiltGob();
}
