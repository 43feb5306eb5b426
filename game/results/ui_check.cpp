#include "game/results/ui_check.h"

#include "game/levels/game_controller.h"
#include "game/screens/extension.h"

// The bar rows and the buttons come with the check screen itself; until then it only shows.
void UICheck::OnShow() {
    Extension::Show(this);
    if (GameController::Ins) GameController::Ins->ShowBgEnd();
}
