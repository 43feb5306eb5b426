/*
 * Plays the interface's small tweens and the coin flights. The effects each build a tween and let
 * it run on its own; `s` and `sMove` merely hold the latest sequences, and only `sMove` is steered
 * later. Coins come from the pool, are listed in `flying_` while under way, and go back through
 * Land or EndCoinFlights. The one-by-one flight is a coroutine that compares `flightEpoch_` with
 * the value it started with, to learn whether it was cut off.
 */
#include "game/screens/effect_tween.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/screens/coin_sparkle.h"
#include "game/screens/extension.h"
#include "game/simulation/pool_item.h"
#include "game/simulation/poolers.h"

namespace tw = engine::tween;
using engine::Node;
using engine::Vec3;

EffectTween* EffectTween::Ins = nullptr;

namespace {
const Vec3 kLeft{-1, 0, 0};
// Where the glint plays and where coins land, left of the target (world units).
constexpr float kGlintOffset = 0.65f;
constexpr float kLandingOffset = 0.7f;
// Coin flight timings, seconds.
constexpr float kSequentialGap = 0.075f;
constexpr float kSequentialFlight = 1.0f;
constexpr float kSequentialTail = 1.25f;
constexpr float kBurstScatter = 0.1f;
constexpr float kBurstFirstHold = 0.2f;
constexpr float kBurstHoldStep = 0.05f;
constexpr float kBurstFlight = 0.75f;
// Frame times reach a planned moment only within rounding; count that as reached.
constexpr float kTimeSlack = 1e-4f;

tw::Tween Linear(tw::Tween t) {
    return t.SetEase(tw::Ease::Linear);
}
}  // namespace

// Only the two scene references are copied. The sequences, the coin list and the epoch start
// fresh, so a copy never pauses the original's move or recalls its coins.
EffectTween::EffectTween(const EffectTween& o)
    : Behaviour<EffectTween>(o), shadow(o.shadow), coinEffect(o.coinEffect) {}

EffectTween::~EffectTween() {
    // The check keeps a dying older instance from clearing a pointer that a newer one has taken
    // over.
    if (Ins == this) Ins = nullptr;
}

void EffectTween::Awake() {
    Ins = this;
}

Vec3 EffectTween::CoinLanding(const Node& target) {
    return Extension::WorldPoint(target) + kLeft * kLandingOffset;
}

void EffectTween::Click(Node& obj, Vec3 startScale) {
    s = tw::Sequence(engine());
    s.Append(Linear(tw::ScaleTo(obj, startScale * 0.8f, 0.1f)))
        .Append(Linear(tw::ScaleTo(obj, startScale, 0.1f)))
        .Play();
}

void EffectTween::ShowButton(Node& obj, float time) {
    s = tw::Sequence(engine());
    // With the default `time` of 0 the pop takes 0.2 + 0.15 + 0.1 + 0.1 = 0.55 s.
    s.Append(Linear(tw::ScaleTo(obj, 1.5f, time + 0.2f)))
        .Append(Linear(tw::ScaleTo(obj, 0.9f, 0.15f)))
        .Append(Linear(tw::ScaleTo(obj, 1.2f, 0.1f)))
        .Append(Linear(tw::ScaleTo(obj, 1.0f, 0.1f)))
        .Play();
}

void EffectTween::EffectTarget(Node& obj, std::function<void()> method) {
    // Coins can land faster than a pulse ends, so each pulse starts from 1 and not from the scale
    // an earlier one had reached.
    obj.SetLocalScale(Vec3::One());
    s = tw::Sequence(engine());
    s.Append(Linear(tw::ScaleTo(obj, 1.1f, 0.2f)))
        .Append(Linear(tw::ScaleTo(obj, 0.9f, 0.15f)))
        .Append(Linear(tw::ScaleTo(obj, 1.05f, 0.1f)))
        .Append(Linear(tw::ScaleTo(obj, 1.0f, 0.1f)))
        .OnComplete([method = std::move(method)] {
            if (method) method();
        })
        .Play();
}

void EffectTween::CloseButton(Node& obj, std::function<void()> method) {
    s = tw::Sequence(engine());
    // The target is worked out at the call from the current scale: an object at 0.5 grows to 0.6
    // before it shrinks.
    s.Append(Linear(tw::ScaleTo(obj, obj.localScale() * 1.2f, 0.2f)))
        .Append(Linear(tw::ScaleTo(obj, 0.0f, 0.3f)))
        .OnComplete([&obj, method = std::move(method)] {
            // Scale 1 is restored before `method`, so an object that `method` hides is full size
            // when shown again.
            obj.SetLocalScale(Vec3::One());
            if (method) method();
        })
        .Play();
}

void EffectTween::MoveToPos(Node& obj, Vec3 target, float time, std::function<void()> method) {
    // A move already running is not stopped by this, but it can no longer be paused, resumed or
    // killed through `sMove`.
    sMove = tw::Sequence(engine());
    sMove.Append(Linear(tw::MoveTo(obj, target, time)))
        .OnComplete([method = std::move(method)] {
            if (method) method();
        })
        .Play();
}

void EffectTween::PlaySequence() {
    if (sMove) sMove.Play();
}
void EffectTween::PauseSequence() {
    if (sMove) sMove.Pause();
}
void EffectTween::StopSequence() {
    if (sMove) sMove.Kill(false);
}

void EffectTween::PlayShadow(Vec3 pos) {
    if (!shadow) return;
    Node& sh = *shadow;
    sh.SetPosition(pos);
    sh.SetLocalScale({0, 0, 0});
    // The shadow disappears by scale and not by the active flag, so its node must already be
    // active for the pop to be seen.
    tw::ScaleTo(sh, 0.7f, 0.2f).OnComplete([&sh] { sh.SetLocalScale({0, 0, 0}); }).Play();
}

void EffectTween::FillAmount(engine::ui::Image& img, float target, std::function<void()> method,
                             float time) {
    tw::To([&img] { return img.fillAmount(); }, [&img](float v) { img.SetFillAmount(v); }, target,
           time)
        .SetTarget(&img.node())
        .OnComplete([method = std::move(method)] {
            if (method) method();
        })
        .Play();
}

void EffectTween::Land(Node& coin, Node& target) {
    // The coin leaves the list before it returns to the pool. Otherwise EndCoinFlights could later
    // switch off a coin that the pool has handed out for something else.
    std::erase(flying_, &coin);
    coin.SetActive(false);  // back to the pool
    if (coinEffect) coinEffect->Play();
    EffectTarget(target);
}

void EffectTween::SpawnCoinReward(bool check, const Node& coin, Vec3 pos, Node& target, int number,
                                  std::function<void()> method) {
    // Placed once per call, so the glint stays put if the target moves while coins are in the air.
    if (coinEffect)
        coinEffect->node().SetPosition(Extension::WorldPoint(target) + kLeft * kGlintOffset);
    if (check) {
        StartRoutine(SpawnCoinSequential(&coin, pos, &target, number, std::move(method)));
        return;
    }
    if (number <= 0 || !Poolers::ins) return;
    const Vec3 landing = CoinLanding(target);
    float hold = kBurstFirstHold;
    for (int k = 0; k < number; ++k) {
        PoolItem* item = Poolers::ins->GetObject(coin, pos, 0);
        // With no coin from the pool the burst just ends short; the coins already sent fly on.
        if (!item) return;
        Node& c = *item->m_Obj;
        // A pooled coin may still carry tweens from its last use, which would pull against the new
        // flight.
        tw::KillAll(c);
        flying_.push_back(&c);
        c.SetLocalScale(Vec3::One() * engine().random().Range(0.5f, 0.8f));
        const engine::Vec2 p = engine().random().InsideUnitCircle();
        // Up to one world unit from `pos`, at depth 0.
        const Vec3 scatter{pos.x + p.x, pos.y + p.y, 0};
        s = tw::Sequence(engine());
        // The second move goes to where the coin already is, so it serves as the wait. The first
        // coin takes 0.1 + 0.2 + 0.75 = 1.05 s to land, the second 1.1 s, the third 1.15 s.
        s.Append(tw::MoveTo(c, scatter, kBurstScatter))
            .Append(tw::MoveTo(c, scatter, hold))
            .Append(tw::MoveTo(c, landing, kBurstFlight))
            .Join(tw::ScaleTo(c, 0.1f, kBurstFlight))
            .OnComplete([this, &c, &target] { Land(c, target); })
            .Play();
        hold += kBurstHoldStep;
    }
}

void EffectTween::EndCoinFlights() {
    // Raising the epoch makes each waiting SpawnCoinSequential leave its loop when it next wakes.
    ++flightEpoch_;
    // The list is emptied before the loop, which then walks its own copy, so nothing that touches
    // `flying_` meanwhile can upset it.
    for (Node* c : std::exchange(flying_, {})) {
        tw::KillAll(*c);
        c->SetActive(false);
    }
    if (coinEffect) coinEffect->Stop();
}

// Runs across many frames and keeps plain pointers, so `coin` must live until the last coin is
// sent and `target` until the last one lands.
engine::Routine EffectTween::SpawnCoinSequential(const Node* coin, Vec3 pos, Node* target,
                                                 int number, std::function<void()> method) {
    // Every moment is planned from the call, so frame rounding never piles up over 11 coins.
    const double t0 = engine().time().time;
    auto waitUntil = [this](double at) {
        return engine::WaitUntil{[this, at] { return engine().time().time + kTimeSlack >= at; }};
    };
    const int count = std::max(number, 0);
    const int epoch = flightEpoch_;
    for (int k = 1; k <= count; ++k) {
        // The first coin leaves after one gap, not at once. With 11 coins the last leaves at 0.825
        // s, lands at 1.825 s, and `method` runs at 2.075 s.
        co_await waitUntil(t0 + double(kSequentialGap) * k);
        // Leaves the loop but not the routine, so `method` still runs at its planned time for a
        // caller that waits on it.
        if (!Poolers::ins || epoch != flightEpoch_) break;
        PoolItem* item = Poolers::ins->GetObject(*coin, pos, 0);
        if (!item) break;
        Node& c = *item->m_Obj;
        tw::KillAll(c);
        flying_.push_back(&c);
        c.SetLocalScale(Vec3::One() * 0.8f);
        s = tw::Sequence(engine());
        // The landing point is worked out as each coin leaves, so later coins follow a target that
        // has moved; the burst uses one point for all.
        s.Append(tw::MoveTo(c, CoinLanding(*target), kSequentialFlight))
            .Join(tw::ScaleTo(c, 0.1f, kSequentialFlight))
            .OnComplete([this, &c, target] { Land(c, *target); })
            .Play();
    }
    // Counts all the coins asked for, even if the loop ended early, so the moment doesn't depend
    // on how many flew.
    co_await waitUntil(t0 + double(kSequentialGap) * count + kSequentialTail);
    if (method) method();
}
