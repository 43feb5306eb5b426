#include "game/levels/game_controller.h"

GameController* GameController::Ins = nullptr;

GameController::~GameController() {
    if (Ins == this) Ins = nullptr;
}

void GameController::Awake() { Ins = this; }

// The level flow is filled in with the level controller.
void GameController::Start() {}
void GameController::Update() {}
void GameController::LoadLevel() {}
void GameController::CheckResult() {}
void GameController::GetRank(int32_t, bool) {}
void GameController::Clear() {}
void GameController::StartStar() {}
void GameController::PassStar() {}
void GameController::ShowBgPlay() {}
void GameController::ShowBgEnd() {}
void GameController::Add() {}
engine::Routine GameController::ResultRoutine(bool) { co_return; }
