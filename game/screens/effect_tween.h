#pragma once
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"

namespace engine::ui {
class Image;
}
class CoinSparkle;

/// The interface's short fixed animations: pops, pulses, a move with an action at its end, a
/// fill run for bars, and the coin flight into the coin counter. Every effect except the move
/// replaces `s`; replacing never stops the sequence that was there, so effects overlap freely.
/// Positions are world units; a UI element counts at the world point under its pivot.
class EffectTween : public engine::Behaviour<EffectTween> {
public:
    static EffectTween* Ins;

    /// The shadow that PlayShadow pops.
    engine::Node* shadow = nullptr;
    /// The glint played where each flying coin lands.
    CoinSparkle* coinEffect = nullptr;
    /// The effect sequence started last.
    engine::tween::Sequence s;
    /// The move sequence started last (the only one paused, resumed or stopped).
    engine::tween::Sequence sMove;

    EffectTween() = default;
    EffectTween(const EffectTween& o);
    ~EffectTween() override;
    void Awake() override;

    /// Squash to 0.8 of `startScale` and back, 0.1 s each.
    void Click(engine::Node& obj, engine::Vec3 startScale);
    /// Pop: to 1.5 in time + 0.2 s, 0.9 in 0.15 s, 1.2 in 0.1 s, 1 in 0.1 s.
    void ShowButton(engine::Node& obj, float time = 0);
    /// Grow to 1.2 × its scale in 0.2 s, shrink to 0 in 0.3 s, then scale 1 and `method`.
    void CloseButton(engine::Node& obj, std::function<void()> method);
    /// Linear move to the world position in `time` seconds, then `method`; held in sMove.
    void MoveToPos(engine::Node& obj, engine::Vec3 target, float time,
                   std::function<void()> method);
    /// The shadow appears at `pos`, grows to 0.7 in 0.2 s and vanishes.
    void PlayShadow(engine::Vec3 pos);
    /// The image's fill runs to `target` (0..1) in `time` seconds, then `method`.
    void FillAmount(engine::ui::Image& img, float target, std::function<void()> method,
                    float time = 0.5f);
    /// The coin flight from `pos` into `target`. `check`: `number` coins leave one by one every
    /// 0.075 s, each landing 1 s later, and `method` runs number × 0.075 + 1.25 s after the call
    /// (1.25 s when number ≤ 0). Otherwise a burst: all coins scatter around `pos` and leave at
    /// 0.05 s steps; `method` is not called.
    void SpawnCoinReward(bool check, const engine::Node& coin, engine::Vec3 pos,
                         engine::Node& target, int number, std::function<void()> method = {});
    /// Every coin in flight goes back to the pool at once, and flights under way send no more;
    /// their `method` still runs when planned. For a cover over the whole screen: the coins are
    /// counted already and must not fly over it.
    void EndCoinFlights();
    /// Pulse from scale 1: 1.1 in 0.2 s, 0.9 in 0.15 s, 1.05 in 0.1 s, 1 in 0.1 s; then `method`.
    void EffectTarget(engine::Node& obj, std::function<void()> method = {});
    /// Resume, pause or kill (without its action) the move sequence; nothing before any move.
    void PlaySequence();
    void PauseSequence();
    void StopSequence();

    /// The point coins fly to: the target's world point plus 0.7 to the left.
    static engine::Vec3 CoinLanding(const engine::Node& target);

private:
    engine::Routine SpawnCoinSequential(const engine::Node* coin, engine::Vec3 pos,
                                        engine::Node* target, int number,
                                        std::function<void()> method);
    void Land(engine::Node& coin, engine::Node& target);
    /// Coins on their way; a flight started before the last EndCoinFlights sends no more.
    std::vector<engine::Node*> flying_;
    int flightEpoch_ = 0;
};
