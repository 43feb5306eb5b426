#include "game/levels/start_star.h"

#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/screens/extension.h"

void StartStar::LoadLevel() {
    Extension::Hide(this);
    if (AudioManager::Ins) AudioManager::Ins->PlayMusic(MusicType::InStarLevel);
    if (GameController* gc = GameController::Ins) {
        gc->StartStar();
        gc->LoadLevel();
    }
}
