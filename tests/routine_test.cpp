/*
 * Checks when engine routines resume, what stops them, and how waits and physics steps relate to
 * frame time. Recorder appends a letter at each stage of a routine, so its log tells how far the
 * routine got after a given number of frames. Waiter counts the wakes of an endless repeated wait,
 * which exposes any drift in the timing. The engine runs without renderer or audio, and time moves
 * only through RunFrame, so frame counts are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routines/routine_runner.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

struct Recorder : Behaviour<Recorder> {
    std::string log;
    Routine Steps() {
        log += "a";
        co_await NextFrame{};
        log += "b";
        co_await WaitSeconds{0.1f};
        log += "c";
        // Awaiting Child runs it at once up to its own first wait, so "c" and "d" land in the same
        // frame. Steps goes on once Child has ended.
        co_await Child();
        log += "e";
    }
    Routine Child() {
        log += "d";
        co_await NextFrame{};
    }
};

struct EngineFixture : ::testing::Test {
    EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        return c;
    }
    Engine engine{Config()};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(EngineFixture, RoutineRunsItsWaitsInOrderAcrossFrames) {
    Node& n = engine.scene().CreateNode("n");
    auto* r = n.AddComponent<Recorder>();
    Frames(1);
    r->StartRoutine(r->Steps());
    EXPECT_EQ(r->log, "a");  // runs at once up to its first wait
    Frames(1);
    EXPECT_EQ(r->log, "ab");
    Frames(5);  // 5/60 s < 0.1 s
    EXPECT_EQ(r->log, "ab");
    // The sixth frame since "b" completes 6/60 = 0.1 s.
    Frames(1);
    EXPECT_EQ(r->log, "abcd");
    Frames(1);
    EXPECT_EQ(r->log, "abcde");
    EXPECT_EQ(engine.routines().count(), 0);
}

TEST_F(EngineFixture, SwitchingTheNodeOffDropsThePendingWait) {
    Node& n = engine.scene().CreateNode("n");
    auto* r = n.AddComponent<Recorder>();
    Frames(1);
    RoutineHandle h = r->StartRoutine(r->Steps());
    // Off and on again with no frame in between: the routine is dropped at the switch itself, and
    // enabling the node does not bring it back.
    n.SetActive(false);
    n.SetActive(true);
    Frames(10);
    EXPECT_EQ(r->log, "a");
    EXPECT_FALSE(engine.routines().IsRunning(h));
    r->StopRoutine(h);  // stopping an ended routine does nothing
}

TEST_F(EngineFixture, StopByHandleLeavesOtherRoutinesRunning) {
    Node& n = engine.scene().CreateNode("n");
    auto* r = n.AddComponent<Recorder>();
    auto* other = n.AddComponent<Recorder>();
    Frames(1);
    RoutineHandle h = r->StartRoutine(r->Steps());
    other->StartRoutine(other->Steps());
    r->StopRoutine(h);
    // Steps needs eight frames in all: one for the first wait, six for the 0.1 s and one for
    // Child.
    Frames(10);
    EXPECT_EQ(r->log, "a");
    EXPECT_EQ(other->log, "abcde");
}

TEST_F(EngineFixture, FiftyPhysicsStepsPerSimulatedSecond) {
    Frames(60);
    // 50 steps a second makes a step 0.02 s, longer than a 1/60 s frame, so some frames run no
    // step. The count is cumulative: ten more seconds add 500.
    EXPECT_EQ(engine.time().fixedStepCount, 50);
    Frames(600);
    EXPECT_EQ(engine.time().fixedStepCount, 550);
}

namespace {

struct Waiter : Behaviour<Waiter> {
    int wakes = 0;
    Routine Repeat(float seconds) {
        for (;;) {
            // The next wait starts in the frame that ended the last one, so an error of one frame
            // would add up over the wakes.
            co_await WaitSeconds{seconds};
            ++wakes;
        }
    }
};

}  // namespace

TEST_F(EngineFixture, AWaitLastsTheSameFramesAtAnyClockReading) {
    struct Case {
        double clock;  // seconds into the session when the wait starts
        float seconds;
        std::vector<float> frames;  // frame lengths, repeated
        int framesPerWake;
    };
    const float f60 = 1.0f / 60;
    // In the jitter case the second wait spans 0.0162 + 0.016 + 0.017 = 0.0492 s, just under 0.05
    // s, and must still end on its third frame.
    const Case cases[] = {
        {0, 0.05f, {f60}, 3},
        {5, 0.05f, {f60}, 3},
        {3 * 3600, 0.05f, {f60}, 3},
        {11.5 * 3600, 0.05f, {f60}, 3},
        {3 * 3600 + 0.3, 0.1f, {f60}, 6},
        {3 * 3600, 0.0f, {f60}, 1},  // a wait of nothing still lasts until a later frame
        {3 * 3600, 0.05f, {1.0f / 30}, 2},
        // A measured window clock jitters around 1/60 s.
        {3 * 3600, 0.05f, {0.016f, 0.017f, 0.0175f, 0.0162f}, 3},
    };
    for (const Case& c : cases) {
        Engine e{Config()};
        e.RunFrame(f60);
        // Set before the routine starts, so the whole wait is measured at this clock reading,
        // where large values leave less precision for small steps.
        e.time().time = c.clock;
        auto* w = e.scene().CreateNode("n").AddComponent<Waiter>();
        e.RunFrame(f60);
        w->StartRoutine(w->Repeat(c.seconds));
        const int wakes = 40;
        int frames = 0;
        // The cap ends the loop if wakes stop coming; the longest case needs 40 * 6 = 240 frames.
        for (; w->wakes < wakes && frames < 1000; ++frames)
            e.RunFrame(c.frames[static_cast<size_t>(frames) % c.frames.size()]);
        EXPECT_EQ(frames, wakes * c.framesPerWake)
            << "clock " << c.clock << " wait " << c.seconds << " frame " << c.frames[0];
    }
}
