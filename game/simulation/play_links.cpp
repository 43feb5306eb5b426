/*
 * Looks up the owning object at the moment of each call and forwards to it, so no pointer is kept
 * between calls. Where a link in the chain is missing, the call does nothing or returns null.
 * Liquid calls share one lookup through GameController, and anchor lookups fall back on the UI's
 * screen points.
 */
#include "game/simulation/play_links.h"

#include <cstring>

#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/effect_tween.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/simulation/liquid/fluxel_spawner.h"

namespace {
Fluxel::Fluxel_Spawner* Liquid() {
    return GameController::Ins ? GameController::Ins->fluxel_Spawner : nullptr;
}
}  // namespace

void PourLiquid(TypeButton type) {
    Fluxel::Fluxel_Spawner* liquid = Liquid();
    if (!liquid) return;
    // Only the three water kinds start a pour; another button type falls to default and leaves the
    // spawner untouched.
    switch (type) {
        case TypeButton::waterRed:
            liquid->SpawnRedWater();
            break;
        case TypeButton::waterYellow:
            liquid->SpawnYellowWater();
            break;
        case TypeButton::waterBlue:
            liquid->SpawnBlueWater();
            break;
        default:
            break;
    }
}

void BreakLiquid() {
    if (auto* liquid = Liquid()) liquid->Break();
}

void CountLiquid() {
    if (auto* liquid = Liquid()) liquid->GetTotalColor();
}

engine::Node* LiquidContainer() {
    auto* liquid = Liquid();
    return liquid ? liquid->_parent : nullptr;
}

void PlayGameSound(SoundType type) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(type);
}

void MoveToPos(engine::Node& node, engine::Vec3 target, float seconds, std::function<void()> done) {
    // Without an EffectTween the node stays put and done is never called, so nothing essential may
    // depend on done alone.
    if (EffectTween::Ins) EffectTween::Ins->MoveToPos(node, target, seconds, std::move(done));
}
void StopMoveSequence() {
    if (EffectTween::Ins) EffectTween::Ins->StopSequence();
}
void PauseMoveSequence() {
    if (EffectTween::Ins) EffectTween::Ins->PauseSequence();
}
void PlayMoveSequence() {
    if (EffectTween::Ins) EffectTween::Ins->PlaySequence();
}

void RewardCoinsFrom(engine::Vec3 world) {
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->InsCoin(world, false);
}

KeyHolder* HudKeyHolder() {
    // Each link is tested in order because the next one is read through it.
    if (!UI::Ins || !UI::Ins->gamePlay || !UI::Ins->gamePlay->main) return nullptr;
    return UI::Ins->gamePlay->main->keyHolder;
}

ScreenPoint* UiScreenPoint() {
    return UI::Ins ? UI::Ins->screenPoint : nullptr;
}

engine::Node* AnchorNode(ScreenPoint* points, const char* field) {
    // The caller's own points win; the UI's are used only when none are passed.
    if (!points) points = UiScreenPoint();
    if (!points) return nullptr;
    // The match is exact and case-sensitive, and an unknown name ends in null. field itself must
    // not be null, since strcmp reads it.
    if (std::strcmp(field, "gobPoint") == 0) return points->gobPoint;
    if (std::strcmp(field, "miniGobPoint") == 0) return points->miniGobPoint;
    if (std::strcmp(field, "spawnerWater") == 0) return points->spawnerWater;
    if (std::strcmp(field, "losePointGob") == 0) return points->losePointGob;
    if (std::strcmp(field, "losePointMiniGob") == 0) return points->losePointMiniGob;
    return nullptr;
}
