/*
 * Checks how the cup moves and how it steers gravity: tipping, sensor tilt, the slosh and the star
 * wave's glide. SetUp adds an effect tween and a kinematic cup to the play world; the tests call
 * GobController directly and read back the body's rotation, the world's gravity or the node's
 * position. The cup's isChecking and the level controller's isChecking are separate flags: the
 * tilt test sets the first by hand to stand for the scan, the star test watches the second to see
 * that a check began.
 */
#include "engine/input/input.h"
#include "game/screens/effect_tween.h"
#include "game/simulation/gob_controller.h"
#include "play_fixture.h"

using namespace engine;

namespace {

struct CupControl : PlayFixture {
    GobController* gob = nullptr;
    physics::Body* body = nullptr;

    void SetUp() override {
        PlayFixture::SetUp();
        Scene& s = engine->scene();
        s.CreateNode("EffectTween").AddComponent<EffectTween>();
        Node& cup = s.CreateNode("Gob");
        gob = cup.AddComponent<GobController>();
        body =
            cup.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
        cup.AddComponent<physics::BoxCollider>();
        Frames(1);
    }
    /// One frame of exactly one physics step.
    void Steps(int n) {
        // A frame as long as the fixed step keeps frames and physics steps in line, so the tests
        // can expect an exact angle after each call.
        for (int i = 0; i < n; ++i) engine->RunFrame(engine->time().fixedDeltaTime);
    }
};

}  // namespace

TEST_F(CupControl, HoldingTheEmptyButtonTipsTenDegreesAStepToMinus150AndReleaseRightsIt) {
    gob->TiltGob();
    for (int step = 1; step <= 20; ++step) {
        Steps(1);
        // Step 15 reaches -150; steps 16 to 20 show that the angle holds there while the button
        // stays down.
        EXPECT_NEAR(body->rotation(), -10.0f * std::min(step, 15), 1e-3) << "step " << step;
    }
    gob->UnTiltGob();
    for (int step = 1; step <= 16; ++step) {
        Steps(1);
        // Counts back from -150 to 0 at step 15; step 16 shows that the cup does not swing past
        // upright.
        EXPECT_NEAR(body->rotation(), -150 + 10.0f * std::min(step, 15), 1e-3) << "step " << step;
    }
    EXPECT_NEAR(gob->node().rotation(), 0, 1e-3);
}

TEST_F(CupControl, TiltSteersGravityEveryStepAlsoDuringTheScanButNotWhenSwitchedOff) {
    auto& input = engine->input();
    gm->SetIsTilt(true);
    engine->physics().SetGravity({0, -9.81f});
    input.SetAcceleration({0.3f, -1, 0});
    Steps(1);
    // The sideways pull is 15 times the sensor's x: 0.3 gives 4.5, and -0.5 below gives -7.5. The
    // vertical pull stays as it was.
    EXPECT_NEAR(engine->physics().gravity().x, 4.5f, 1e-4);
    EXPECT_NEAR(engine->physics().gravity().y, -9.81f, 1e-4);

    gob->isChecking = true;  // the scan: the cup no longer tips, but still steers
    input.SetAcceleration({-0.5f, -1, 0});
    Steps(1);
    EXPECT_NEAR(engine->physics().gravity().x, -7.5f, 1e-4);

    gm->SetIsTilt(false);
    input.SetAcceleration({0.9f, -1, 0});
    Steps(3);
    // A reading of 0.9 would give 13.5 if it were followed. Switching tilt off leaves the last
    // gravity in place rather than resetting it.
    EXPECT_NEAR(engine->physics().gravity().x, -7.5f, 1e-4);
}

// A phone's sensor reads a little differently every step: gravity must not follow that, or no
// settled drink ever sleeps; a real tilt still steers it at once.
TEST_F(CupControl, TiltIgnoresSensorNoiseButFollowsARealTiltAtOnce) {
    auto& input = engine->input();
    gm->SetIsTilt(true);
    engine->physics().SetGravity({0, -9.81f});
    // Each reading lies within 0.02 of upright, yet neighbours differ by up to 0.029 (-0.01 to
    // 0.019). Followed as it is, even 0.01 would pull sideways by 0.15.
    const float noise[] = {0.01f, -0.015f, 0.005f, -0.01f, 0.019f};
    for (float x : noise) {
        input.SetAcceleration({x, -1, 0});
        Steps(1);
        EXPECT_EQ(engine->physics().gravity(), (Vec2{0, -9.81f})) << "sensor at " << x;
    }
    input.SetAcceleration({0.05f, -1, 0});
    Steps(1);
    EXPECT_NEAR(engine->physics().gravity().x, 0.75f, 1e-4);
    // Noise around the new tilt is ignored too; a tilt back to upright is followed.
    input.SetAcceleration({0.04f, -1, 0});
    Steps(1);
    // Following 0.04 would give 0.6, so 0.75 shows that the small change was ignored.
    EXPECT_NEAR(engine->physics().gravity().x, 0.75f, 1e-4);
    input.SetAcceleration({0, -1, 0});
    Steps(1);
    EXPECT_EQ(engine->physics().gravity().x, 0);
}

TEST_F(CupControl, TheSloshSwingsGravitySidewaysWithoutVerticalPullForSixTenthsThenRestoresIt) {
    gm->SetIsTilt(false);
    engine->physics().SetGravity({0, -9.81f});
    gob->ChangeGravity();
    std::vector<float> xs;
    for (int i = 0; i < 36; ++i) {  // 0.6 s
        // Read before the frame runs, so the first pass requires the slosh to be in force as soon
        // as ChangeGravity returns.
        EXPECT_EQ(engine->physics().gravity().y, 0) << "frame " << i;
        xs.push_back(engine->physics().gravity().x);
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(engine->physics().gravity(), (Vec2{0, -9.81f}));
    // Six swings of 0.1 s: + - + - + -.
    int swings = 1;
    // Starts at one and adds one for each change of pull, so six swings mean five changes.
    for (size_t i = 1; i < xs.size(); ++i) swings += xs[i] != xs[i - 1] ? 1 : 0;
    EXPECT_EQ(swings, 6);
    EXPECT_EQ(xs.front(), 20);
    EXPECT_EQ(xs.back(), -20);
}

TEST_F(CupControl, AStarWaveChecksByItselfAt12Point2SecondsUnlessThePlayerCheckedFirst) {
    gob->BeginStar();
    EXPECT_FLOAT_EQ(gob->node().position().x, 5);
    Seconds(12.1f);
    EXPECT_FALSE(controller.isChecking);
    // The glide covers 4 units in 12 s and ends at 12.2 s. With 0.1 s left the cup is 4 * 0.1 /
    // 12, about 0.033, short of -2.
    EXPECT_NEAR(gob->node().position().x, -2 + 4 * 0.1f / 12, 0.05f);
    Seconds(0.15f);
    EXPECT_TRUE(controller.isChecking);
    EXPECT_FLOAT_EQ(gob->node().position().x, -2);

    // A manual check kills the glide where it is: no second check follows.
    controller.isChecking = false;
    // The flag is cleared by hand above because the controller here is a plain object with no
    // level flow to reset it.
    gob->BeginStar();
    Seconds(5);
    gob->Check();
    EXPECT_TRUE(controller.isChecking);
    const float stoppedAt = gob->node().position().x;
    controller.isChecking = false;
    // 5 s and 9 s make 14 s, past the 12.2 s at which a glide still running would have started a
    // check.
    Seconds(9);
    EXPECT_FALSE(controller.isChecking);
    EXPECT_FLOAT_EQ(gob->node().position().x, stoppedAt);
}
