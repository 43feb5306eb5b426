#include "game/results/level_clear.h"

#include "game/levels/game_controller.h"
#include "game/screens/extension.h"

// The reward and the way on come with the level clear screen itself; until then it only shows.
void LevelClear::OnShow() {
    Extension::Show(this);
    if (GameController::Ins) GameController::Ins->ShowBgEnd();
}
