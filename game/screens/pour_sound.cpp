/*
 * Starts or stops the pour sound when pumping changes, and stays silent during a check.
 */
#include "game/screens/pour_sound.h"

#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"

void PourSound::Update() {
    const GameController* gc = GameController::Ins;
    const bool pumping = gc && gc->isPumping && !gc->isChecking;
    // Without an audio manager running_ stays as it was, so the change is retried next frame.
    if (pumping == running_ || !AudioManager::Ins) return;
    running_ = pumping;
    if (pumping)
        AudioManager::Ins->PlaySound(SoundType::Pour);
    else
        AudioManager::Ins->StopSound(SoundType::Pour);
}

void PourSound::OnDisable() {
    if (running_ && AudioManager::Ins) AudioManager::Ins->StopSound(SoundType::Pour);
    running_ = false;
}
