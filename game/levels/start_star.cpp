/*
 * Leads into a star level in two steps: OnShow clears the play view, shows the start screen and
 * has the targets spawned, then LoadLevel hides the screen and hands over to the game controller.
 * There StartStar is called before the controller's LoadLevel, so the run has begun when its first
 * drink loads.
 */
#include "game/levels/start_star.h"

#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/simulation/gob_controller.h"

void StartStar::OnShow() {
    GameController* gc = GameController::Ins;
    if (UI::Ins && UI::Ins->gamePlay && UI::Ins->gamePlay->main)
        UI::Ins->gamePlay->main->HideAllLineColor();
    if (gc && gc->GobGroup) gc->GobGroup->HideAll();
    Extension::Show(this);
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::LoadingStar);
    if (gc && gc->gamePlay) gc->gamePlay->SpawnStarLevel();
}

void StartStar::LoadLevel() {
    Extension::Hide(this);
    if (AudioManager::Ins) AudioManager::Ins->PlayMusic(MusicType::InStarLevel);
    if (GameController* gc = GameController::Ins) {
        // The run is played at the pump, which stands in the play background.
        gc->ShowBgPlay();
        gc->StartStar();
        gc->LoadLevel();
    }
}
