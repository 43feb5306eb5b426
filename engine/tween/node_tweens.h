#pragma once
// The tween kinds. Each returns a tween that is not yet playing: Play() it, or add it to a
// Sequence. Start values are read when the tween starts (after its delay), not here. Tweens
// on a node (or on a component's Tintable) target that node, so KillAll(node) stops them.
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Node;
class Tintable;
}  // namespace engine

namespace engine::tween {

/// World position (world units) in `seconds`.
Tween MoveTo(Node& node, Vec3 world, float seconds);
/// World x or y only; the other coordinates follow whatever else moves them.
Tween MoveX(Node& node, float worldX, float seconds);
Tween MoveY(Node& node, float worldY, float seconds);
/// Position relative to the parent.
Tween LocalMoveTo(Node& node, Vec3 local, float seconds);
/// Local scale; the float form scales all three axes alike.
Tween ScaleTo(Node& node, Vec3 scale, float seconds);
Tween ScaleTo(Node& node, float scale, float seconds);
/// World or local rotation in degrees, counter-clockwise. Plain interpolation of the numbers:
/// from 0 to 360 is a full turn, not none.
Tween RotateTo(Node& node, float worldDegrees, float seconds);
Tween LocalRotateTo(Node& node, float degrees, float seconds);

/// Alpha (0..1) of a sprite, UI image or text; its colour channels are left alone.
Tween FadeTo(Tintable& tint, float alpha, float seconds);
/// All four channels.
Tween ColorTo(Tintable& tint, Color color, float seconds);
/// Alpha of every Tintable component of the node (not of its children).
Tween FadeTo(Node& node, float alpha, float seconds);

/// Any value through a getter and a setter (a fill amount, a volume, a body's angle). Call
/// SetTarget with the node the value belongs to before Play, or add it to a sequence.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float seconds);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float seconds);

/// A springy kick away from the current value and back to it: `vibrato` swings that die out
/// over `seconds`. Linear ease (the decay is built in).
Tween PunchScale(Node& node, Vec3 punch, float seconds, int vibrato = 10);
Tween PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato = 10);
Tween PunchRotation(Node& node, float degrees, float seconds, int vibrato = 10);
/// Random jolts of up to `strength` (world units, degrees) around the current value, dying
/// out over `seconds` and ending where it started; drawn from the engine's seeded Random.
Tween ShakePosition(Node& node, float strength, float seconds, int vibrato = 10);
Tween ShakeRotation(Node& node, float degrees, float seconds, int vibrato = 10);

}  // namespace engine::tween
