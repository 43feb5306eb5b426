/*
 * Runs the pouring liquid in a headless engine, frame by frame, and checks the store of drops, the
 * pour routines, the colour census and the fade to the mix. The fixture publishes a bare
 * controller as GameController::Ins, and Build then makes a template drop and a spawner and runs
 * one frame so that the store fills. Tests steer the pour through controller.isPumping, Break or
 * the debug keys, let time pass with Seconds, and read the result from LiveCount and the single
 * drops. Tests that use the spawner or P must call Build first. The last test sets up a pool and a
 * Water of its own instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/routines/routine_runner.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/liquid/drop_tint.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "game/simulation/liquid/water.h"
#include "game/simulation/poolers.h"

using namespace engine;
using Fluxel::Fluxel_Spawner;

namespace {

constexpr float kFrame = 1.0f / 60;
const Color kRed = Color::FromHex("#E8413C");
const Color kYellow = Color::FromHex("#F7C531");
const Color kBlue = Color::FromHex("#3A7BE0");

// The bound is strict and holds for each channel, alpha included. The negated calls pass a wider
// eps, so that "not near" means a visible difference and not mere rounding.
bool Near(Color a, Color b, float eps = 1e-5f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
           std::fabs(a.a - b.a) < eps;
}

/// A spawner with a small store at (0, 0) and a level controller whose pumping flag the tests
/// hold. Nothing stops the drops: they fall freely unless a test adds a "Plane".
struct LiquidFixture : ::testing::Test {
    // Static, because the initializer of engine calls it while the fixture is still being built.
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.debug = true;  // tests drive the tester keys and buttons
        return c;
    }
    // Declared ahead of the controller and the play state, so it is destroyed after them. TearDown
    // has cleared GameController::Ins by then, so scene teardown finds null there and not a dead
    // controller.
    Engine engine{Config()};
    // Detached: only their fields are used, so no level flow runs.
    GameController controller;
    GamePlay play;
    Fluxel_Spawner* spawner = nullptr;
    Node* drop = nullptr;

    // Runs before any Build, so the controller is in place when the spawner gets its first frame.
    // The item list needs its entries because the census writes its counts into them: 0 is red, 1
    // yellow, 2 blue.
    void SetUp() override {
        GameController::Ins = &controller;
        controller.gamePlay = &play;
        play.listItem = std::make_shared<std::vector<Item>>(NewItemList());
    }
    void TearDown() override { GameController::Ins = nullptr; }

    // storeSize must be at least 1, since slot 0 takes the template. The other slots stay null
    // until the closing frame, in which the spawner fills them with copies.
    void Build(int storeSize) {
        Scene& s = engine.scene();
        Node& templates = s.CreateNode("Templates");
        // An inactive parent keeps the template out of the simulation until the spawner takes it
        // over.
        templates.SetActive(false);
        drop = &s.CreateNode("Drop", &templates);
        drop->SetTag("Metaball_liquid");
        drop->SetLayer(4);
        drop->AddComponent<physics::Body>(physics::BodyDef{.fixedRotation = true});
        drop->AddComponent<physics::CircleCollider>(physics::CircleColliderDef{.radius = 0.1f});
        drop->AddComponent<DropTint>();
        drop->AddComponent<MetaballParticleClass>()->MObject = drop;
        spawner = s.CreateNode("Spawner").AddComponent<Fluxel_Spawner>();
        spawner->WaterDropsObjects.assign(static_cast<size_t>(storeSize), nullptr);
        spawner->WaterDropsObjects[0] = drop;
        spawner->size = 1;
        spawner->redColor = kRed;
        spawner->yellowColor = kYellow;
        spawner->blueColor = kBlue;
        engine.RunFrame(kFrame);
    }

    void Seconds(float s) {
        // Rounds to whole frames, so float error cannot drop one: 0.5 s is 30 frames, and 0.52 s
        // is 31.2, run as 31.
        for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i)
            engine.RunFrame(kFrame);
    }

    // Valid only after Build, for i from 0 to storeSize - 1.
    MetaballParticleClass& P(int i) { return *spawner->particles()[static_cast<size_t>(i)]; }

    /// Makes `n` drops of `type` live where they are, without physics mattering.
    void Live(int from, int n, TypeColor type) {
        for (int i = from; i < from + n; ++i) {
            // The tint is red whatever the type, so a census that counted by tint instead of by
            // type would fail.
            P(i).OnChangeColor(kRed, type);
            P(i).SetActive(true);
        }
    }
};

}  // namespace

TEST_F(LiquidFixture, TheStoreIsBuiltOnceWithEveryDropFree) {
    Build(5);
    EXPECT_EQ(spawner->AllBallsCount, 5);
    EXPECT_EQ(Fluxel_Spawner::instance, spawner);
    ASSERT_NE(spawner->_parent, nullptr);
    EXPECT_EQ(spawner->_parent->name(), "_metaBalls");
    EXPECT_EQ(spawner->_parent->childCount(), 5);  // the template became drop 0
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(P(i).Active()) << i;
        EXPECT_FALSE(spawner->WaterDropsObjects[static_cast<size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(spawner->WaterDropsObjects[static_cast<size_t>(i)]->layer(), 4);
        EXPECT_EQ(&P(i).node(), spawner->WaterDropsObjects[static_cast<size_t>(i)]);
    }
    // Each copy steers its own object, not the template's.
    P(3).SetActive(true);
    EXPECT_TRUE(spawner->WaterDropsObjects[3]->activeSelf());
    EXPECT_FALSE(spawner->WaterDropsObjects[0]->activeSelf());

    // Switching the component off and on must neither build a second store nor add particles to
    // the first.
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    EXPECT_EQ(spawner->_parent->childCount(), 5);
    EXPECT_EQ(spawner->particles().size(), 5u);
}

TEST_F(LiquidFixture, APourSwitchesDropsOnAtThePourPointUntilPumpingStops) {
    Build(50);
    spawner->node().SetPosition({1, 2, 0});
    controller.isPumping = true;
    spawner->SpawnBlueWater();
    // 0.52 / 0.05 gives 10.4 drops; the bounds of 9 and 11 leave room for how the waits fall on
    // whole frames.
    Seconds(0.52f);  // one drop per 0.05 s
    const int poured = spawner->LiveCount();
    EXPECT_GE(poured, 9);
    EXPECT_LE(poured, 11);
    // Relies on the pour taking free drops from index 0 upwards, which also makes poured - 1 the
    // newest one.
    for (int i = 0; i < poured; ++i) {
        EXPECT_EQ(P(i).curretTypeColor, TypeColor::Blue);
        EXPECT_TRUE(Near(P(i).sr->tint(), kBlue));
    }
    // The newest drop starts within the spread of the spawner, with initSpeed.
    const MetaballParticleClass& newest = P(poured - 1);
    // The extra 0.05 covers the drift since the drop appeared: about 1 unit a second sideways for
    // at most one 0.05 s wait.
    EXPECT_NEAR(newest.node().position().x, 1, Fluxel_Spawner::kSpread + 0.05f);
    EXPECT_NEAR(newest.node().position().y, 2, 0.1f);
    EXPECT_NEAR(newest.rb->velocity().x, 1, 0.05f);

    controller.isPumping = false;
    Seconds(0.5f);
    const int afterStop = spawner->LiveCount();
    EXPECT_LE(afterStop, poured + 1);  // at most the drop whose wait was running
    controller.isPumping = true;       // no pour is running any more: nothing comes
    Seconds(0.5f);
    EXPECT_EQ(spawner->LiveCount(), afterStop);
}

TEST_F(LiquidFixture, AQuickRepressEndsTheEarlierStreamFirst) {
    Build(100);
    controller.isPumping = true;
    spawner->SpawnRedWater();
    Seconds(0.2f);
    // Released and pressed again within one drop's wait: the first routine never saw the stop,
    // so only the new press can end it.
    spawner->Break();
    spawner->SpawnRedWater();
    // Counted after the second press, so drops of the first stream do not blur the rate measured
    // below.
    const int before = spawner->LiveCount();
    Seconds(1.0f);
    const int poured = spawner->LiveCount() - before;
    // Two streams running side by side would give about 40 drops in this second, well outside the
    // bounds.
    EXPECT_GE(poured, 19);  // one routine at 20 drops a second
    EXPECT_LE(poured, 21);
    EXPECT_EQ(engine.routines().count(), 1);

    spawner->Break();
    // Lets a wait that is still running finish before the baseline is taken.
    Seconds(0.2f);
    const int stopped = spawner->LiveCount();
    Seconds(0.5f);
    EXPECT_EQ(spawner->LiveCount(), stopped);
}

TEST_F(LiquidFixture, AFullStorePoursNothingUntilADropDiesOnThePlane) {
    Build(3);
    Node& plane = engine.scene().CreateNode("Plane");
    plane.SetTag("Plane");
    // Far enough down that the falling drops do not land during the first second; drop 1 is
    // carried there by hand later.
    plane.SetPosition({0, -100, 0});
    plane.AddComponent<physics::BoxCollider>(physics::BoxColliderDef{.size = {4, 1}});
    controller.isPumping = true;
    spawner->SpawnRedWater();
    // Time for about ten drops at one per 0.05 s, so the pour keeps asking long after the three
    // are used up.
    Seconds(0.5f);
    ASSERT_EQ(spawner->LiveCount(), 3);
    Seconds(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_LT(P(i).node().position().y, -0.5f) << i;  // none re-poured

    // Drop 1 lands on the plane and dies; the running pour takes it again at the spawner
    // (within the same frame, so it is seen back at the top).
    P(1).node().SetPosition({0, -99.4f, 0});
    // The plane's top is at -100 + 0.5 = -99.5, so a drop of radius 0.1 centred at -99.4 just
    // touches it. The downward speed presses it in, so the contact starts with the next step.
    P(1).rb->SetVelocity({0, -5});
    // Stops as soon as the drop is back near the spawner, before it can fall below -1 again. The
    // limit of 30 frames turns a drop that never returns into a failed check and not an endless
    // loop.
    for (int f = 0; f < 30 && P(1).node().position().y < -1; ++f) engine.RunFrame(kFrame);
    EXPECT_TRUE(P(1).Active());
    EXPECT_GT(P(1).node().position().y, -1.0f);
    EXPECT_LT(P(0).node().position().y, -1.0f);
    EXPECT_LT(P(2).node().position().y, -1.0f);
}

TEST_F(LiquidFixture, TheCensusCountsLiveDropsByColourAndHandsOutTheMix) {
    Build(30);
    Live(0, 10, TypeColor::Red);
    Live(10, 10, TypeColor::Blue);
    Live(20, 3, TypeColor::Yellow);
    // Leaves two of the three yellow drops, so the expected counts are 10, 2 and 10.
    P(20).SetActive(false);  // a drop that died is not counted
    spawner->GetTotalColor();
    EXPECT_EQ(spawner->totalR, 10);
    EXPECT_EQ(spawner->totalY, 2);
    EXPECT_EQ(spawner->totalB, 10);
    EXPECT_EQ((*play.listItem)[0].currentCount, 10);
    EXPECT_EQ((*play.listItem)[1].currentCount, 2);
    EXPECT_EQ((*play.listItem)[2].currentCount, 10);
    // Only checks that the census passes its own counts on; the arithmetic of GetColorMix has its
    // own test below.
    EXPECT_TRUE(Near(spawner->colorMix, spawner->GetColorMix(10, 2, 10)));
    // Covers indices 0 to 22, where only drop 20 is off, so it alone must not be mixing.
    for (int i = 0; i < 23; ++i) EXPECT_EQ(P(i).mixing, P(i).Active()) << i;
    EXPECT_TRUE(Near(P(0).mixColor, spawner->colorMix));

    // After a Clear nothing is live: the counts are 0 and no drop is handed a mix.
    spawner->Clear();
    EXPECT_EQ(spawner->DefaultCount, 30);
    EXPECT_EQ(spawner->LiveCount(), 0);
    // Set by hand so that a mix handed to a dead drop would show up as true afterwards.
    P(25).mixing = false;
    spawner->GetTotalColor();
    EXPECT_EQ(spawner->totalR + spawner->totalY + spawner->totalB, 0);
    EXPECT_EQ((*play.listItem)[0].currentCount, 0);
    EXPECT_TRUE(Near(spawner->colorMix, Color::Clear()));
    EXPECT_FALSE(P(25).mixing);
}

TEST_F(LiquidFixture, TheMixIsTheCountWeightedMeanOfTheThreeColours) {
    Build(1);
    struct Case {
        int r, y, b;
        Color expected;
    };
    // Each row weighs the colours by their counts: 1 red and 3 yellow give (red + 3 * yellow) / 4
    // in every channel, with alpha 1. With no drops there is nothing to divide by, and the result
    // is the clear colour.
    const Case cases[] = {
        {10, 0, 10, {(kRed.r + kBlue.r) / 2, (kRed.g + kBlue.g) / 2, (kRed.b + kBlue.b) / 2, 1}},
        {7, 0, 0, {kRed.r, kRed.g, kRed.b, 1}},
        {1,
         3,
         0,
         {(kRed.r + 3 * kYellow.r) / 4, (kRed.g + 3 * kYellow.g) / 4, (kRed.b + 3 * kYellow.b) / 4,
          1}},
        {2,
         2,
         2,
         {(kRed.r + kYellow.r + kBlue.r) / 3, (kRed.g + kYellow.g + kBlue.g) / 3,
          (kRed.b + kYellow.b + kBlue.b) / 3, 1}},
        {0, 0, 0, Color::Clear()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(spawner->GetColorMix(c.r, c.y, c.b), c.expected, 1e-5f))
            << c.r << " " << c.y << " " << c.b;
}

TEST_F(LiquidFixture, AMixedDropFadesByItsNeverResetProgress) {
    Build(2);
    Live(0, 2, TypeColor::Red);
    // Static bodies stay in place, so a second of running changes nothing but the colours.
    P(0).rb->SetType(physics::BodyType::Static);
    P(1).rb->SetType(physics::BodyType::Static);
    const Color mix = spawner->GetColorMix(1, 0, 1);
    P(0).OnMixColor(mix);
    Seconds(1);
    // One second adds a tenth, so at this rate a whole fade takes about ten seconds.
    EXPECT_NEAR(P(0).t, 0.1f, 0.005f);
    const Color partway = P(0).sr->tint();
    EXPECT_FALSE(Near(partway, kRed, 1e-3f));
    EXPECT_FALSE(Near(partway, mix, 1e-3f));
    EXPECT_TRUE(Near(P(1).sr->tint(), kRed));  // not mixing: keeps its colour

    // A re-pour stops the fade but keeps the progress; at 1 the next mix is immediate.
    P(0).t = 1;
    // The progress is already 1 here, so if the re-pour left mixing on, the next frames would show
    // the mix and not blue.
    P(0).OnChangeColor(kBlue, TypeColor::Blue);
    EXPECT_FALSE(P(0).mixing);
    Seconds(0.1f);
    EXPECT_TRUE(Near(P(0).sr->tint(), kBlue));
    P(0).OnMixColor(mix);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(Near(P(0).sr->tint(), mix));
}

TEST_F(LiquidFixture, ALiveDropNeverFallsFasterThanTheCapAfterAFrame) {
    Build(1);
    Live(0, 1, TypeColor::Red);
    // Starts above the cap, with a sideways speed that must come through unchanged: only the fall
    // is limited.
    P(0).rb->SetVelocity({0.7f, -30});
    engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(P(0).rb->velocity().y, -MetaballParticleClass::kMaxFallSpeed);
    EXPECT_NEAR(P(0).rb->velocity().x, 0.7f, 1e-4f);
    // This gravity adds 200 / 60, about 3.3 units a second, in every frame, so a cap applied just
    // once would soon be passed.
    engine.physics().SetGravity({0, -200});
    Seconds(0.5f);
    EXPECT_GE(P(0).rb->velocity().y, -MetaballParticleClass::kMaxFallSpeed);
}

TEST_F(LiquidFixture, DebugKeysPourWhileHeldAndMClears) {
    Build(40);
    input::Input& in = engine.input();
    // The keys act here because Config turns debug on.
    in.KeyDown("W");
    Seconds(0.5f);
    EXPECT_TRUE(controller.isPumping);
    const int poured = spawner->LiveCount();
    EXPECT_GE(poured, 8);
    EXPECT_EQ(P(0).curretTypeColor, TypeColor::Yellow);
    in.KeyUp("W");
    // Long enough for the release to be noticed and the last wait to run out before the count is
    // taken.
    Seconds(0.3f);
    EXPECT_FALSE(controller.isPumping);
    EXPECT_TRUE(spawner->_breakLoop);
    const int stopped = spawner->LiveCount();
    Seconds(0.3f);
    EXPECT_EQ(spawner->LiveCount(), stopped);
    in.KeyDown("M");
    engine.RunFrame(kFrame);
    EXPECT_EQ(spawner->LiveCount(), 0);

    // Once the scan has begun the keys pour nothing, as the pour buttons do.
    in.KeyUp("M");
    controller.isChecking = true;
    in.KeyDown("Q");
    Seconds(0.3f);
    EXPECT_FALSE(controller.isPumping);
    EXPECT_EQ(spawner->LiveCount(), 0);
}

TEST_F(LiquidFixture, TheKeyPourTakesPoolDropsAndIgnoresPumping) {
    Scene& s = engine.scene();
    auto* pool = s.CreateNode("Poolers").AddComponent<Poolers>();
    Node& templates = s.CreateNode("Templates");
    templates.SetActive(false);
    Node& waterDrop = s.CreateNode("WaterDrop", &templates);
    waterDrop.AddComponent<physics::Body>();
    waterDrop.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{.radius = 0.1f});
    waterDrop.AddComponent<PlainPoolItem>();
    auto* water = s.CreateNode("Water").AddComponent<Water>();
    water->water = &waterDrop;
    water->initSpeed = {0, -2};
    engine.RunFrame(kFrame);
    ASSERT_NE(water->_parent, nullptr);
    EXPECT_EQ(water->_parent->name(), "_metaWater");

    // Stays false for the whole test, so the drops that come show that this pour listens to the
    // key alone.
    controller.isPumping = false;
    engine.input().KeyDown("E");
    // 0.3 / 0.03 gives ten drops; the check asks for nine to allow for waits ending on whole
    // frames.
    Seconds(0.3f);  // one drop per 0.03 s
    const auto* copies = pool->CopiesOf(waterDrop);
    ASSERT_NE(copies, nullptr);
    EXPECT_GE(copies->size(), 9u);
    EXPECT_EQ(copies->front()->m_Obj->parent(), water->_parent);
    engine.input().KeyUp("E");
    Seconds(0.1f);
    const size_t stopped = copies->size();
    Seconds(0.3f);
    EXPECT_EQ(copies->size(), stopped);
}
