// A full-screen ad over the game as built: while its card is up nothing in the game moves (the
// falling drops, the drifting bonus, the pump, the clock); closing it gives the game back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/ads/local_ad_network.h"
#include "game/ads/manager_ads.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/scene/game_scene.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/poolers.h"
#include "tests/game_scene_fixture.h"

namespace {

// Where every node of the scene stands, and whether it is on.
struct Pose {
    // Used to name a node that moved; the snapshots themselves are matched by index.
    const engine::Node* node;
    bool active;
    engine::Vec3 position;
    float rotation;
};

// Parents come before their children and switched-off nodes are included, so a node that is merely
// turned on or off keeps its index from one snapshot to the next.
void Collect(const engine::Node& n, std::vector<Pose>& out) {
    out.push_back({&n, n.activeInHierarchy(), n.position(), n.rotation()});
    for (const auto& child : n.children()) Collect(*child, out);
}

struct FullScreenAd : ::testing::TestWithParam<const char*> {
    GameSceneRun run;
    // Refers to the run's own pointer, so run must stay declared above it.
    std::unique_ptr<engine::Engine>& engine = run.engine;
    LocalAds::Network* network = nullptr;
    engine::Node* adsCanvas = nullptr;

    void SetUp() override {
        // One frame runs before the lookups. A failed ASSERT in SetUp makes GoogleTest skip the
        // test body, so the body can use these pointers unchecked.
        run.Frame();
        ASSERT_NE(ManagerAds::Ins, nullptr);
        network = ManagerAds::Ins->network;
        ASSERT_NE(network, nullptr);
        network->instant = false;  // the card, as in the window
        adsCanvas = engine->scene().root().Find("AdsCanvas");
        ASSERT_NE(adsCanvas, nullptr);
    }
    void Seconds(float s) { run.Seconds(s); }
    engine::Vec2 TapPoint(const std::string& id) { return run.TapPoint(id); }
    /// The game's nodes, the ad's own card left out.
    std::vector<Pose> GamePoses() {
        std::vector<Pose> out;
        // The card is left out by comparing the root's direct children, which works as long as its
        // canvas sits directly under the root.
        for (const auto& top : engine->scene().root().children())
            if (top.get() != adsCanvas) Collect(*top, out);
        return out;
    }
    // Counts the active copies of both bonus templates. A template for which the pool returns no
    // list adds nothing.
    int BonusesOut() {
        GamePlay& play = *GameController::Ins->gamePlay;
        int n = 0;
        for (engine::Node* tmpl : {play.coinBonus, play.keyBonus})
            if (const auto* copies = Poolers::ins->CopiesOf(*tmpl))
                for (PoolItem* item : *copies) n += item->node().activeInHierarchy();
        return n;
    }
};

TEST_P(FullScreenAd, NothingInTheGameAdvancesBehindItsCard) {
    const bool rewarded = std::string(GetParam()) == "rewarded";
    // Up to the first bonus, then a pour let go just before the ad: drops still in the stream.
    while (engine->time().time < 5.3) engine->RunFrame(1.0f / 60);
    // A bonus must be out, or the comparison below would pass without having watched one drift.
    ASSERT_EQ(BonusesOut(), 1);
    const engine::Vec2 pour = TapPoint("main.waterGroup.0");
    engine->input().PointerDown(0, pour.x, pour.y);
    Seconds(0.3f);
    engine->input().PointerUp(0, pour.x, pour.y);
    // Lets the release take effect, so that the pour has ended and what still moves is the drops
    // already in the air.
    engine->RunFrame(1.0f / 60);

    int answers = 0;
    if (rewarded)
        ManagerAds::Ins->ShowRewardedVideo([&](bool) { ++answers; });
    else
        ManagerAds::Ins->ShowInterstitial([&] { ++answers; });
    // The card comes up some frames after the request. Ten is the limit, so a card that never
    // shows fails the next check and does not hang the test.
    for (int i = 0; i < 10 && !network->cardShown(); ++i) engine->RunFrame(1.0f / 60);
    ASSERT_TRUE(network->cardShown());
    EXPECT_TRUE(engine->paused());

    // Taken once the card is up, because the game still moves in the frames before that.
    const std::vector<Pose> before = GamePoses();
    const double clock = engine->time().time;
    const long steps = engine->time().fixedStepCount;
    const int live = GameController::Ins->fluxel_Spawner->LiveCount();
    // With no drops in the air an unchanged count would mean nothing.
    ASSERT_GT(live, 0);
    Seconds(6);  // past the video's pay time and the interstitial's close delay
    // Exact equality is intended for a floating-point clock: a paused clock adds nothing, so there
    // is no rounding to allow for.
    EXPECT_EQ(engine->time().time, clock) << "the game's clock stands";
    EXPECT_EQ(engine->time().fixedStepCount, steps) << "no physics steps";
    EXPECT_EQ(GameController::Ins->fluxel_Spawner->LiveCount(), live);
    EXPECT_EQ(answers, 0) << "the caller hears when the card closes";
    const std::vector<Pose> during = GamePoses();
    // Stops here if nodes came or went, since the loop reads both lists by the same index.
    ASSERT_EQ(during.size(), before.size());
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Pose &a = before[i], &b = during[i];
        if (a.active != b.active || a.position.x != b.position.x || a.position.y != b.position.y ||
            a.rotation != b.rotation) {
            // Names the first five nodes and just counts the rest, so a pause that fails outright
            // does not flood the log.
            if (++moved <= 5) ADD_FAILURE() << a.node->name() << " changed behind the card";
        }
    }
    EXPECT_EQ(moved, 0);

    network->CloseCard();
    Seconds(0.5f);
    EXPECT_FALSE(engine->paused());
    EXPECT_GT(engine->time().time, clock) << "the game goes on once the card is closed";
    EXPECT_EQ(answers, 1);
    const std::vector<Pose> after = GamePoses();
    int movedAfter = 0;
    // The running game may add or remove nodes, so the lists can differ in length and the loop
    // keeps to the shorter one.
    for (size_t i = 0; i < std::min(after.size(), during.size()); ++i)
        movedAfter += after[i].position.x != during[i].position.x ||
                      after[i].position.y != during[i].position.y;
    EXPECT_GT(movedAfter, 0) << "drops fall and the bonus drifts again";
}

// The last argument turns the parameter into the test's name, so each run is listed as rewarded or
// interstitial and not by a number.
INSTANTIATE_TEST_SUITE_P(Ads, FullScreenAd, ::testing::Values("rewarded", "interstitial"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
