#pragma once
#include <map>
#include <string>

#include "engine/clips/clip.h"
#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"

namespace engine {
class Node;
namespace clips {
class Animation;
}
namespace physics {
class Body;
class EdgeCollider;
}  // namespace physics
namespace render {
class Sprite;
}
}  // namespace engine

class ScreenPoint;

/// The player's cup: a kinematic container with a lid and a scan bar. Tips while the empty-cup
/// button is held, steers gravity from the device tilt, and runs the closing sequence (lid,
/// census, shake, slosh, scan, result), the win and lose presentations and the star glide.
class GobController : public engine::Behaviour<GobController> {
public:
    /// Lowest tip angle, degrees (clockwise is negative).
    static constexpr float kTipAngle = -150;
    /// Tip speed, degrees per physics step.
    static constexpr float kTipStep = 10;
    /// Device acceleration x (g) to gravity x (m/s²).
    static constexpr float kTiltGravity = 15;
    /// A tilt reading that moved less than this (g) from the one steering gravity is the
    /// sensor's noise: following it would change gravity every step, and Box2D wakes every
    /// body when gravity changes, so a settled drink would never come to rest.
    static constexpr float kTiltNoise = 0.02f;
    /// The cup's centre stands this far above gobPoint (the inside's bottom) at home, in world
    /// units at screen scale 1.
    static constexpr float kHomeAboveBottom = 1.33f;

    /// The level's preview cup.
    engine::Node* miniGob = nullptr;
    /// The stand under the preview cup.
    engine::Node* table = nullptr;
    /// The sequence started last (shake and scan, lose, star glide).
    engine::tween::Sequence s;
    /// The lid, a child of the cup.
    engine::Node* Lid = nullptr;
    /// The scan bar.
    engine::Node* Scan = nullptr;
    /// Plays "GobCheck" and "GobWin".
    engine::clips::Animation* animation = nullptr;
    /// Kinematic: turned by moves, not by forces.
    engine::physics::Body* rigidbody = nullptr;
    /// The empty-cup button is held.
    bool isTilt = false;
    /// The shake and the scan are running.
    bool isChecking = false;
    engine::render::Sprite* gobSr = nullptr;
    engine::render::Sprite* lidSr = nullptr;
    /// Closes the top during the scan; off otherwise.
    engine::physics::EdgeCollider* edge = nullptr;
    /// World y the scan bar sweeps to.
    float scanMoveDis = 0;

    /// The screen anchors (gobPoint, miniGobPoint, losePointGob, losePointMiniGob); the UI's
    /// when null.
    ScreenPoint* screenPoint = nullptr;

    GobController() = default;
    GobController(const GobController&) = default;
    ~GobController() override;

    /// Binds animation, rigidbody, gobSr and lidSr to the cup's own parts where unset.
    void Awake() override;
    void Start() override;
    /// Debug keys K and J.
    void Update() override;
    /// Tilt gravity, then the tip.
    void FixedUpdate() override;

    void GetSprite();
    void Refresh();
    void SetPosition();
    void TiltGob() { isTilt = true; }
    void UnTiltGob() { isTilt = false; }
    /// Starts the closing sequence.
    void Check();
    /// From "GobCheck": census, shake and scan, and the slosh.
    void ChangeGravity();
    /// From "GobCheck": the lid shuts.
    void CloseLid();
    void RotateGob();
    void CheckResult();
    /// Lid alpha, colour kept.
    void ChangeAlphaLid(float a);
    void Win();
    void LoseAnim(engine::Node* miniGobOfWave);
    void BeginStar();
    void WinStar();
    void HideAll();
    void ShowAll();
    /// Plays a clip of `animation`. Tracks of the cup itself are authored relative to its rest
    /// pose (position offset, rotation offset, scale factor) and applied where the cup is now.
    void PlayAnim(const std::string& name);

private:
    engine::Routine Slosh();
    /// The spawners' piece and particle holders.
    void DetachContainers();
    void AttachContainers();
    engine::Node* GobPoint() const;
    engine::Node* MiniGobPoint() const;
    engine::Node* LosePointGob() const;
    engine::Node* LosePointMiniGob() const;

    /// The clips as authored, before they were placed at the cup's pose.
    std::map<std::string, engine::clips::Clip> authored_;
};
