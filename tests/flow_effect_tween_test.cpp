// Timelines of the tween effects on the virtual clock: the coin flights, the pulse and the move.
#include <gtest/gtest.h>

#include <vector>

#include "game/results/coins.h"
#include "game/screens/coin_sparkle.h"
#include "game/screens/effect_tween.h"
#include "game/simulation/poolers.h"
#include "tests/flow_fixture.h"

namespace flow_test {
namespace {

struct CoinFlight : FlowFixture {
    engine::Node& coin = *scene->coins->coin;
    engine::Node& target = engine->scene().CreateNode("Target");
    int methodFrame = -1;

    CoinFlight() { target.SetPosition({2, 4, 0}); }

    int Flying() const { return Poolers::ins->Count(coin); }
    int Made() const {
        const auto* copies = Poolers::ins->CopiesOf(coin);
        return copies ? static_cast<int>(copies->size()) : 0;
    }
    void Fly(bool check, int number) {
        EffectTween::Ins->SpawnCoinReward(check, coin, {0, -2, 0}, target, number, [this] {
            methodFrame = static_cast<int>(engine->frame());
        });
    }
};

TEST_F(CoinFlight, SequentialCoinsLeaveEvery75msAndTheActionFollows1250msAfterTheLast) {
    // Hours into a session a float clock has steps of milliseconds, enough to move a coin a frame.
    const double clocks[] = {-1, 3 * 3600 + 0.0123, 11.5 * 3600 + 0.0071, 40 * 3600 + 0.0021};
    auto frameOf = [](float seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-3)); };
    for (const double clock : clocks) {
        Frame();
        if (clock >= 0) engine->time().time = clock;
        Frame();
        const long start = engine->frame();
        const int landed = scene->effectTween->coinEffect->plays();
        Fly(true, 11);
        // Coin k leaves on the first frame at or after k × 0.075 s, and lands 1 s later.
        std::vector<int> leftBy;
        for (int f = 1; f <= 150; ++f) {
            Frame();
            leftBy.push_back(Flying());
        }
        for (int k = 1; k <= 11; ++k) {
            const int due = frameOf(0.075f * k);
            EXPECT_EQ(leftBy[static_cast<size_t>(due - 1)], k)
                << "coin " << k << " clock " << clock;
            if (due >= 2) {
                EXPECT_EQ(leftBy[static_cast<size_t>(due - 2)], k - 1)
                    << "coin " << k << " clock " << clock;
            }
        }
        EXPECT_EQ(methodFrame - start, frameOf(11 * 0.075f + 1.25f)) << "clock " << clock;
        EXPECT_EQ(Flying(), 0);  // every coin landed and went back to the pool
        EXPECT_EQ(scene->effectTween->coinEffect->plays() - landed, 11);
        EXPECT_FLOAT_EQ(target.localScale().x, 1);
    }
}

TEST_F(CoinFlight, SequentialWithNoCoinsStillRunsTheActionAfter1250ms) {
    Frame();
    const long start = engine->frame();
    Fly(true, 0);
    Frames(80);
    EXPECT_EQ(Made(), 0);
    EXPECT_EQ(methodFrame - start, 75);
}

TEST_F(CoinFlight, ABurstSendsEveryCoinAtOnceAndNeverRunsTheAction) {
    Frame();
    Fly(false, 11);
    EXPECT_EQ(Flying(), 11);
    // The last coin rests 0.2 + 10 × 0.05 s after its 0.1 s scatter, then flies 0.75 s.
    Frames(static_cast<int>(std::ceil((0.1f + 0.7f + 0.75f) * 60)) + 1);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(methodFrame, -1);

    scene->effectTween->coinEffect->node().SetPosition({0, 0, 0});
    Fly(false, 0);  // only moves the glint next to the target
    EXPECT_EQ(Flying(), 0);
    const engine::Vec3 glint = scene->effectTween->coinEffect->node().position();
    EXPECT_NEAR(glint.x, 2 - 0.65f, 1e-5);
    EXPECT_NEAR(glint.y, 4, 1e-5);
}

TEST_F(CoinFlight, RepeatedRewardsReuseTheLandedCoins) {
    Frame();
    Fly(false, 11);
    Frames(120);
    Fly(false, 11);
    EXPECT_EQ(Made(), 11);
}

using Effects = FlowFixture;

TEST_F(Effects, EffectTargetSnapsToOneAndPulsesFor550ms) {
    Frame();
    engine::Node& n = engine->scene().CreateNode("Cell");
    n.SetLocalScale({3, 3, 3});
    bool done = false;
    EffectTween::Ins->EffectTarget(n, [&] { done = true; });
    EXPECT_FLOAT_EQ(n.localScale().x, 1);
    Frames(12);  // 0.2 s: at the top of the pulse
    EXPECT_NEAR(n.localScale().x, 1.1f, 1e-3);
    Frames(20);  // 0.533 s
    EXPECT_FALSE(done);
    Frames(1);  // 0.55 s
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(n.localScale().x, 1);
}

TEST_F(Effects, ShowButtonPopsFor550msEndingAtOne) {
    Frame();
    engine::Node& n = engine->scene().CreateNode("Tick");
    n.SetLocalScale({0, 0, 0});
    EffectTween::Ins->ShowButton(n);
    Frames(12);
    EXPECT_NEAR(n.localScale().x, 1.5f, 1e-3);
    Frames(21);
    EXPECT_FLOAT_EQ(n.localScale().x, 1);
}

TEST_F(Effects, TheMoveSequenceCanBePausedResumedAndStoppedWithoutItsAction) {
    Frame();
    EffectTween& fx = *EffectTween::Ins;
    fx.PauseSequence();  // nothing to pause yet
    fx.StopSequence();
    engine::Node& cup = engine->scene().CreateNode("Cup");
    cup.SetPosition({5, 0, 0});
    bool done = false;
    fx.MoveToPos(cup, {-5, 0, 0}, 1, [&] { done = true; });
    Frames(30);
    EXPECT_NEAR(cup.position().x, 0, 0.01f);
    fx.PauseSequence();
    Frames(30);
    EXPECT_NEAR(cup.position().x, 0, 0.01f);
    fx.PlaySequence();
    Frames(15);
    EXPECT_NEAR(cup.position().x, -2.5f, 0.01f);
    fx.StopSequence();
    Frames(60);
    EXPECT_NEAR(cup.position().x, -2.5f, 0.01f);
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace flow_test
