/*
 * Pins down the order of work inside one engine frame and how routines behave when they start
 * others or switch off their own node. Stage writes a short mark from each hook and routine step
 * into a single log, and the tween's setter adds its own, so the order of the marks is the order
 * of execution. Tests clear the log just before the part they measure, since the fixture's first
 * frame has already written to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/routines/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

EngineConfig Headless() {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    return c;
}

/// Logs its hooks, its routines' steps and its tween's writes into one line per frame.
struct Stage : Behaviour<Stage> {
    std::string* log;
    bool ready = false;
    explicit Stage(std::string* l) : log(l) {}
    void Update() override { *log += "U "; }
    void LateUpdate() override { *log += "L "; }
    void FixedUpdate() override { *log += "F "; }
    Routine EachPass() {
        for (;;) {
            // The two waits resume at different points of the same frame: "R" between Update and
            // LateUpdate, "E" after the tweens.
            co_await NextFrame{};
            *log += "R ";
            co_await EndOfFrame{};
            *log += "E ";
        }
    }
    Routine WaitReady() {
        // The condition reads the member through this each time it is checked, so a test can set
        // ready between frames.
        co_await WaitUntil{[this] { return ready; }};
        *log += "ready ";
    }
    Routine SwitchSelfOff() {
        *log += "off ";
        node().SetActive(false);  // stops this very routine; nothing after the wait runs
        co_await NextFrame{};
        *log += "never ";
    }
    Routine Outer() {
        *log += "o1 ";
        StartRoutine(Inner());  // runs at once up to its first wait
        *log += "o2 ";
        co_await NextFrame{};
    }
    Routine Inner() {
        *log += "i1 ";
        co_await NextFrame{};
        *log += "i2 ";
    }
};

struct SceneFrameOrderTest : ::testing::Test {
    Engine engine{Headless()};
    std::string log;
    Node& node = engine.scene().CreateNode("stage");
    Stage* stage = node.AddComponent<Stage>(&log);
    // Gets the node's first frame out of the way, so the tests measure a stage that is already
    // running.
    SceneFrameOrderTest() { engine.RunFrame(1.0f / 60); }
};

}  // namespace

TEST_F(SceneFrameOrderTest, AFrameRunsFixedStepsUpdateRoutinesLateUpdateTweensThenEndOfFrame) {
    stage->StartRoutine(stage->EachPass());
    float value = 0;
    tween::To([&] { return value; },
              [&](float v) {
                  value = v;
                  log += "T ";
              },
              1, 10)
        .SetTarget(&node)
        .Play();
    // StartRoutine has already run EachPass up to its first wait, so the next frame yields both
    // "R" and "E".
    log.clear();
    engine.RunFrame(0.02f);  // exactly one physics step
    EXPECT_EQ(log, "F U R L T E ");
}

TEST_F(SceneFrameOrderTest, AConditionIsCheckedAfterUpdateInEachFrame) {
    stage->StartRoutine(stage->WaitReady());
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.find("ready"), std::string::npos);
    stage->ready = true;
    log.clear();
    engine.RunFrame(1.0f / 60);
    // The marks must be adjacent: the condition is met right after Update, in the first frame that
    // sees ready set.
    EXPECT_NE(log.find("U ready "), std::string::npos);
}

TEST_F(SceneFrameOrderTest, ARoutineMaySwitchItsOwnNodeOffOrStartAnother) {
    log.clear();
    stage->StartRoutine(stage->Outer());
    // No frame has run yet. Inner starts inside Outer's call and returns control at its wait,
    // which puts "i1" between Outer's two marks.
    EXPECT_EQ(log, "o1 i1 o2 ");
    engine.RunFrame(1.0f / 60);
    EXPECT_NE(log.find("i2 "), std::string::npos);

    log.clear();
    stage->StartRoutine(stage->SwitchSelfOff());
    // The routine has already switched the node off by now. Switching it on again must not revive
    // the dropped wait, however many frames follow.
    node.SetActive(true);
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.find("never"), std::string::npos);
    EXPECT_EQ(engine.routines().count(), 0);
}
