#pragma once
// The calls the cup, the pour controls and the pickups make into the liquid, audio, screen and
// coin rooms, gathered in one place.
#include <functional>

#include "engine/core/math.h"
#include "game/audio/sound_type.h"
#include "game/simulation/type_button.h"

namespace engine {
class Node;
}
class KeyHolder;
class ScreenPoint;

/// Starts the liquid spawner's pour of a liquid kind (0..2).
void PourLiquid(TypeButton type);
/// Stop request to the liquid spawner.
void BreakLiquid();
/// Census of the live liquid (slots 0 to 2) and the fade to the mix.
void CountLiquid();
/// The liquid spawner's particle holder, or null.
engine::Node* LiquidContainer();

void PlayGameSound(SoundType type);

/// The tween effects' move (the star glide): start one, stop it without completing, pause it,
/// resume it.
void MoveToPos(engine::Node& node, engine::Vec3 target, float seconds, std::function<void()> done);
void StopMoveSequence();
void PauseMoveSequence();
void PlayMoveSequence();

/// The coin counter's reward effect from a world point, all coins at once.
void RewardCoinsFrom(engine::Vec3 world);
/// The HUD's key display, or null.
KeyHolder* HudKeyHolder();
/// The UI's screen anchors, or null.
ScreenPoint* UiScreenPoint();
/// A screen anchor by its field name ("gobPoint"), from `points` or the UI's; null when none.
engine::Node* AnchorNode(ScreenPoint* points, const char* field);
