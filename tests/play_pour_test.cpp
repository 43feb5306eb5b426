#include "engine/ui/button.h"
#include "game/simulation/cancel_button.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/handle_button.h"
#include "game/simulation/liquid/drop_tint.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"
#include "play_fixture.h"

using namespace engine;

namespace {

/// The three spawners, a cup, and a pour button per kind, all wired as the HUD wires them.
struct PourControls : PlayFixture {
    Fluxel::Fluxel_Spawner* liquid = nullptr;
    Seed* seed = nullptr;
    Topping* topping = nullptr;
    GobController* gob = nullptr;

    void SetUp() override {
        PlayFixture::SetUp();
        Scene& s = engine->scene();
        Node& drop = s.CreateNode("Drop", templates);
        drop.SetTag(kLiquidTag);
        drop.AddComponent<physics::Body>();
        drop.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{.radius = 0.1f});
        drop.AddComponent<DropTint>();
        drop.AddComponent<MetaballParticleClass>()->MObject = &drop;
        liquid = s.CreateNode("Liquid").AddComponent<Fluxel::Fluxel_Spawner>();
        liquid->WaterDropsObjects.assign(60, nullptr);
        liquid->WaterDropsObjects[0] = &drop;
        seed = s.CreateNode("Seed").AddComponent<Seed>();
        seed->WhiteRond = PieceTemplate<SeedItem>("WhiteRond");
        topping = s.CreateNode("Topping").AddComponent<Topping>();
        topping->Ice = PieceTemplate<ToppingItem>("Ice");
        Node& cup = s.CreateNode("Gob");
        gob = cup.AddComponent<GobController>();
        cup.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
        controller.fluxel_Spawner = liquid;
        controller.seedSpawner = seed;
        controller.toppingSpawner = topping;
        controller.GobGroup = gob;
        Frames(1);
    }
    ui::Button& Button(TypeButton type) {
        Node& n = engine->scene().CreateNode("Pour");
        auto* b = n.AddComponent<ui::Button>();
        n.AddComponent<HandleButton>(type);
        return *b;
    }
    ui::Button& Cancel() {
        Node& n = engine->scene().CreateNode("Cancel");
        auto* b = n.AddComponent<ui::Button>();
        n.AddComponent<CancelButton>();
        return *b;
    }
};

}  // namespace

TEST_F(PourControls, OnlyOneIngredientPoursAndAnyReleaseStopsThePump) {
    ui::Button& red = Button(TypeButton::waterRed);
    ui::Button& white = Button(TypeButton::whiteRond);
    red.onPointerDown.Invoke();
    EXPECT_TRUE(controller.isPumping);
    Seconds(0.3f);
    EXPECT_GE(liquid->LiveCount(), 5);

    // A second finger on the seed button is refused...
    white.onPointerDown.Invoke();
    Seconds(0.2f);
    EXPECT_EQ(Copies(*seed->WhiteRond), 0);
    // ...and its release stops everything: the red pour ends though red is still held.
    white.onPointerUp.Invoke();
    EXPECT_FALSE(controller.isPumping);
    EXPECT_TRUE(seed->_break);
    Frames(4);
    const int poured = liquid->LiveCount();
    Seconds(0.3f);
    EXPECT_EQ(liquid->LiveCount(), poured);
    red.onPointerUp.Invoke();
}

TEST_F(PourControls, PressesDuringTheClosingSequenceAreRefusedButTheirReleasesStillStop) {
    ui::Button& ice = Button(TypeButton::ice);
    ui::Button& blue = Button(TypeButton::waterBlue);
    controller.isChecking = true;
    controller.isPumping = true;  // as if a stuck flag were left over
    ice.onPointerDown.Invoke();
    Seconds(0.2f);
    EXPECT_EQ(Copies(*topping->Ice), 0);
    ice.onPointerUp.Invoke();
    EXPECT_FALSE(controller.isPumping);
    EXPECT_TRUE(topping->_break);

    liquid->_breakLoop = false;
    blue.onPointerDown.Invoke();
    EXPECT_FALSE(controller.isPumping);
    blue.onPointerUp.Invoke();
    EXPECT_TRUE(liquid->_breakLoop);  // the stop flag is set even for a refused press
}

TEST_F(PourControls, TheEmptyCupButtonTipsWhileHeldExceptDuringTheClosingSequence) {
    ui::Button& cancel = Cancel();
    cancel.onPointerDown.Invoke();
    EXPECT_TRUE(gob->isTilt);
    cancel.onPointerDown.Invoke();  // a second press while tipped is accepted again
    EXPECT_TRUE(gob->isTilt);
    cancel.onPointerUp.Invoke();
    EXPECT_FALSE(gob->isTilt);

    controller.isChecking = true;
    cancel.onPointerDown.Invoke();
    EXPECT_FALSE(gob->isTilt);
    gob->isTilt = true;
    cancel.onPointerUp.Invoke();  // releases always right the cup
    EXPECT_FALSE(gob->isTilt);
}

TEST_F(PourControls, AOneSecondHoldPoursTheSameAtSecondFiveAndAtHourThree) {
    ui::Button& red = Button(TypeButton::waterRed);
    ui::Button& white = Button(TypeButton::whiteRond);
    ui::Button& ice = Button(TypeButton::ice);
    auto hold = [&](ui::Button& b, double clock) {
        engine->time().time = clock;
        b.onPointerDown.Invoke();
        Seconds(1);
        b.onPointerUp.Invoke();
        Seconds(0.2f);
    };
    for (double clock : {5.0, 3 * 3600.0, 11 * 3600.0 + 0.37}) {
        liquid->Clear();
        hold(red, clock);
        EXPECT_EQ(liquid->LiveByColor()[0], 20) << "clock " << clock;
        // Pieces drop one at the press itself and then one every 0.05 s, the last at 1 s.
        pool->ClearPools();
        hold(white, clock);
        EXPECT_EQ(Active(*seed->WhiteRond), 21) << "clock " << clock;
        pool->ClearPools();
        hold(ice, clock);
        EXPECT_EQ(Active(*topping->Ice), 21) << "clock " << clock;
    }
}

TEST_F(PourControls, QuickTapsKeepOneStreamPerSpawner) {
    ui::Button& red = Button(TypeButton::waterRed);
    red.onPointerDown.Invoke();
    Seconds(0.1f);
    // Released and pressed again well within one drop's wait, over and over.
    for (int tap = 0; tap < 10; ++tap) {
        red.onPointerUp.Invoke();
        red.onPointerDown.Invoke();
        Frames(1);
    }
    const int before = liquid->LiveCount();
    Seconds(1);
    const int poured = liquid->LiveCount() - before;
    EXPECT_GE(poured, 19);  // one stream at 20 drops a second
    EXPECT_LE(poured, 21);
    red.onPointerUp.Invoke();
}
