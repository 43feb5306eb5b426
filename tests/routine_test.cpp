#include <gtest/gtest.h>

#include <string>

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
    Frames(10);
    EXPECT_EQ(r->log, "a");
    EXPECT_EQ(other->log, "abcde");
}

TEST_F(EngineFixture, FiftyPhysicsStepsPerSimulatedSecond) {
    Frames(60);
    EXPECT_EQ(engine.time().fixedStepCount, 50);
    Frames(600);
    EXPECT_EQ(engine.time().fixedStepCount, 550);
}
