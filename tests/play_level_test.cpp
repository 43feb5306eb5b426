// The play world as the game builds it: pour through the HUD's buttons, empty the cup, close it
// and follow the closing sequence to the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_system.h"
#include "game/levels/game_controller.h"
#include "game/scene/game_scene.h"
#include "game/screens/ui.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/shield.h"
#include "state_temp_dir.h"

using namespace engine;

namespace {

// Builds the whole game scene without renderer or audio and plays it through pointer presses at
// the buttons' own tap points. A failed ASSERT in SetUp keeps the test body from running, so the
// tests can use the controller and gob without checking them again.
struct PlayWorld : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Engine> engine;
    GobController* gob = nullptr;

    void SetUp() override {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = 1080;
        c.height = 1920;
        c.dataDir = dir.path();
        engine = std::make_unique<Engine>(c);
        BuildGameScene(*engine);
        Seconds(0.5f);
        ASSERT_NE(GameController::Ins, nullptr);
        gob = GameController::Ins->GobGroup;
        ASSERT_NE(gob, nullptr);
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            engine->RunFrame(1.0f / 60);
    }
    Vec2 TapPoint(const std::string& id) {
        for (const auto& b : engine->ui().Buttons())
            if (b.id == id) return b.tapPoint;
        // Records the failure without stopping the test, which then goes on with a default point.
        ADD_FAILURE() << "no button " << id;
        return {};
    }
    /// Presses the button, waits, and hands back its release.
    std::function<void()> Press(const std::string& id, float seconds) {
        const Vec2 p = TapPoint(id);
        engine->input().PointerDown(0, p.x, p.y);
        Seconds(seconds);
        // Keeps the press point by value, so the release lands where the press did even if the
        // button has since moved or gone. The extra frame lets the game handle the release. It
        // also holds `this`, so call it within the same test.
        return [this, p] {
            engine->input().PointerUp(0, p.x, p.y);
            engine->RunFrame(1.0f / 60);
        };
    }
    // The second pair of parentheses calls the release that Press returns.
    void Hold(const std::string& id, float seconds) { Press(id, seconds)(); }
    int Live() { return GameController::Ins->fluxel_Spawner->LiveCount(); }
};

}  // namespace

TEST_F(PlayWorld, ThePouredDrinkStaysInTheCupUntilItIsTippedOut) {
    Hold("main.waterGroup.2", 3.4f);
    EXPECT_FALSE(GameController::Ins->isPumping);
    Seconds(2);
    const int poured = Live();
    EXPECT_GE(poured, 64);
    // Settled in the cup: every drop below the rim and inside the glass.
    const Affine toCup = gob->node().worldMatrix().Inverse();
    for (auto* n : GameController::Ins->fluxel_Spawner->WaterDropsObjects) {
        // Switched-off drops stay in the list and hold no place in the drink.
        if (!n->activeSelf()) continue;
        const Vec3 w = n->position();
        // Measured in the cup's own frame, so the limits hold wherever the cup stands and however
        // it is scaled.
        const Vec2 l = toCup.Apply({w.x, w.y});
        EXPECT_LT(std::fabs(l.x), 0.8f);
        EXPECT_LT(l.y, 1.1f);
        EXPECT_GT(l.y, -1.35f);
    }
    Seconds(2);
    EXPECT_EQ(Live(), poured);

    auto release = Press("main.cancel", 2.5f);
    // 2.5 s is well beyond the 15 steps of ten degrees that a full tip takes, so the cup is at its
    // limit.
    EXPECT_NEAR(gob->rigidbody->rotation(), -150, 0.01f);
    release();
    Seconds(0.4f);
    EXPECT_NEAR(gob->rigidbody->rotation(), 0, 0.01f);
    Seconds(4);
    // Integer division: of 64 drops poured, at most 15 may be left.
    EXPECT_LT(Live(), poured / 4) << "most of the drink went out onto the spill plane";
}

TEST_F(PlayWorld, CheckingShutsTheLidShakesScansAndHandsOverTheResult) {
    Hold("main.waterGroup.0", 2);
    Seconds(1.5f);
    const int poured = Live();
    // Rounds to a single frame: a tap rather than a hold.
    Hold("main.check", 1.0f / 60);
    ASSERT_TRUE(GameController::Ins->isChecking);
    Seconds(0.1f);
    EXPECT_TRUE(gob->Lid->activeSelf());
    // The controller's flag is set by the tap, but the cup's own flag waits until the lid has
    // shut.
    EXPECT_FALSE(gob->isChecking);
    Seconds(0.45f);  // the lid has shut and the shake begun
    EXPECT_TRUE(gob->isChecking);
    EXPECT_TRUE(gob->edge->enabled());
    EXPECT_EQ(engine->physics().gravity().y, 0);  // the slosh
    float lo = 0, hi = 0;
    // Samples 54 frames, 0.9 s, because one reading could catch the shake near upright. Both sides
    // have to pass 8 degrees, and neither may go beyond 10.5.
    for (int f = 0; f < 54; ++f) {
        engine->RunFrame(1.0f / 60);
        lo = std::min(lo, gob->rigidbody->rotation());
        hi = std::max(hi, gob->rigidbody->rotation());
    }
    EXPECT_LT(lo, -8);
    EXPECT_GT(hi, 8);
    EXPECT_GE(lo, -10.5f);
    EXPECT_LE(hi, 10.5f);
    Seconds(0.1f);  // the sweep
    EXPECT_NEAR(gob->lidSr->tint().a, 0.2f, 1e-4);
    EXPECT_TRUE(gob->Scan->activeSelf());
    const float low = gob->Scan->position().y;
    Seconds(0.3f);
    // The scan line moves upwards: its height is compared with the one stored 0.3 s earlier.
    EXPECT_GT(gob->Scan->position().y, low);
    // No rank yet in mid-sweep; it has to be set once the scan has ended, which shows that the
    // result was handed over.
    EXPECT_EQ(GameController::Ins->rank, nullptr);
    Seconds(0.45f);
    EXPECT_FALSE(gob->isChecking);
    EXPECT_FALSE(gob->Scan->activeSelf());
    EXPECT_NE(GameController::Ins->rank, nullptr);
    EXPECT_EQ(engine->physics().gravity(), (Vec2{0, -9.81f}));
    // Closed and shaken, nothing left the cup.
    EXPECT_EQ(Live(), poured);
}

TEST_F(PlayWorld, TheShieldCoversTheHandOverAndTakesItselfAway) {
    ASSERT_NE(UI::Ins, nullptr);
    ASSERT_NE(UI::Ins->shield, nullptr);
    Node& cover = UI::Ins->shield->node();
    EXPECT_FALSE(cover.activeSelf());
    UI::Ins->shield->OnShow();
    engine->RunFrame(1.0f / 60);
    EXPECT_TRUE(cover.activeSelf());
    // The point is the centre of the 1080 x 1920 screen.
    EXPECT_TRUE(engine->ui().IsOverUi(540, 960)) << "it takes the presses while it covers";
    Seconds(0.6f);
    // Nothing calls the shield between these lines, so it has to switch itself off within 0.6 s.
    EXPECT_FALSE(cover.activeSelf());
}
