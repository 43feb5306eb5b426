/*
 * Drives an app::ControlChannel over a headless engine with JSON command lines and checks the
 * answers along with their effect on frames, clock, input and state. Submit takes one line; a
 * command that needs frames leaves the channel waiting, and the fixture's Send then alternates
 * RunFrame and AfterFrame until the answer lands in `lines`. Engine, registry and channel live for
 * one test, so frame numbers add up from one Send to the next within it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/state_registry.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

using nlohmann::json;

namespace {

// Notes the frame in which the game first saw a key or a pointer event.
struct InputWatcher : engine::Behaviour<InputWatcher> {
    // -1 stands for not seen yet. Update writes a field only while it is negative, so a later
    // event cannot replace the first frame.
    long keyDownFrame = -1, pointerFrame = -1;
    engine::Vec2 pointerAt;
    void Update() override {
        auto& in = engine().input();
        if (keyDownFrame < 0 && in.GetKeyDown("L")) keyDownFrame = engine().frame();
        if (pointerFrame < 0 && !in.pointerEvents().empty()) {
            pointerFrame = engine().frame();
            pointerAt = in.pointerEvents().front().position;
        }
    }
};

engine::EngineConfig HeadlessConfig() {
    engine::EngineConfig c;
    c.headless = true;
    c.withRenderer = false;
    c.withAudio = false;
    // The process id keeps test processes that run side by side out of each other's data
    // directory.
    c.dataDir = ::testing::TempDir() + "mixcup_channel_" + std::to_string(::getpid());
    return c;
}

struct AppControlChannel : ::testing::Test {
    // The order of these members matters: the channel is built from the engine and the registry
    // and its callback writes to `lines`, so all three must be constructed before it and destroyed
    // after it.
    engine::Engine engine{HeadlessConfig()};
    app::StateRegistry state;
    std::vector<std::string> lines;
    app::ControlChannel channel{engine, state,
                                [this](const std::string& l) { lines.push_back(l); }};

    // What the platform loop does headless: run frames while the command waits for them.
    json Send(const std::string& line) {
        // Counting from before Submit catches a missing answer as well as a second one. A command
        // that needs no frames has answered by the time Submit returns, and the loop is skipped.
        const size_t before = lines.size();
        channel.Submit(line);
        while (channel.waiting()) {
            engine.RunFrame(1.0f / 60);
            channel.AfterFrame();
        }
        EXPECT_EQ(lines.size(), before + 1) << "exactly one answer for: " << line;
        // EXPECT does not leave the function, and back() on an empty vector is undefined, so a
        // wrong count returns a null JSON instead.
        if (lines.size() != before + 1) return json();
        return json::parse(lines.back());
    }
};

TEST_F(AppControlChannel, BadCommandsAnswerAnErrorAndTheGameGoesOn) {
    const char* bad[] = {
        "{not json",
        "[1,2]",
        "42",
        R"({"frames":3})",
        R"({"do":7})",
        R"({"do":"dance"})",
        R"({"do":"step"})",
        R"({"do":"step","frames":-1})",
        R"({"do":"step","frames":1.5})",
        R"({"do":"step","frames":"3"})",
        R"({"do":"wait"})",
        R"({"do":"wait","seconds":-0.5})",
        R"({"do":"pointer","phase":"down","x":10})",
        R"({"do":"pointer","phase":"sideways","x":10,"y":10})",
        R"({"do":"key","key":"L"})",
        R"({"do":"key","key":"NoSuchKey","phase":"down"})",
        R"({"do":"key","key":"L","phase":"move"})",
        R"({"do":"tilt"})",
        R"({"do":"tilt","x":"left"})",
        R"({"do":"tilt","reset":false})",
        R"({"do":"tilt","reset":"yes"})",
        R"({"do":"press"})",
        R"({"do":"press","button":"no.such.button"})",
        R"({"do":"release","button":"no.such.button"})",
        R"({"do":"tap","button":"no.such.button"})",
        R"({"do":"screenshot"})",
        R"({"do":"screenshot","path":"/tmp/x.png"})",  // this run has no renderer
        R"({"do":"state","only":"cup"})",
        R"({"do":"state","only":["cup",3]})",
        R"({"do":"state","only":[""]})",
    };
    for (const char* line : bad) {
        json answer = Send(line);
        // The default is true, so an answer without an "ok" member fails here too.
        EXPECT_EQ(answer.value("ok", true), false) << line;
        EXPECT_FALSE(answer.value("error", std::string()).empty()) << line;
    }
    EXPECT_EQ(engine.frame(), 0) << "no bad command may move the clock";
    // Counted from frame 0, so ending on frame 2 shows that none of the refused lines left frames
    // pending.
    json step = Send(R"({"do":"step","frames":2})");
    EXPECT_EQ(step["ok"], true);
    EXPECT_EQ(step["frame"], 2);
    EXPECT_FALSE(channel.quitRequested());
}

TEST_F(AppControlChannel, HostileLinesGetAnErrorInPlainAsciiAndTheGameGoesOn) {
    // The padding alone fills kMaxLineBytes, so the line is over the cap while still being
    // well-formed JSON.
    const std::string tooLong = R"({"do":"step","frames":1,"pad":")" +
                                std::string(app::ControlChannel::kMaxLineBytes, 'a') + "\"}";
    // 1e400 is too large even for a double, while 1e39 fits a double but not a float, whose limit
    // is about 3.4e38. \xff occurs nowhere in UTF-8, and \xc3 and \xe2\x82 are sequences cut
    // short. The "st\xff" literal is split because a hex escape would swallow the 'e' that
    // follows.
    const std::string hostile[] = {
        R"({"do":"step","frames":1e400})",
        R"({"do":"wait","seconds":-1e400})",
        R"({"do":"pointer","phase":"down","x":1e400,"y":1})",
        R"({"do":"pointer","phase":"down","x":1e39,"y":1})",  // beyond a float
        R"({"do":"tilt","x":1e39})",
        "{\"do\":\"st\xff"
        "ep\",\"frames\":1}",
        "\xff\xfe{}",
        "{\"do\":\"tap\",\"button\":\"\xc3\"}",
        "{\"do\":\"dance\xe2\x82\"}",
        tooLong,
    };
    for (const std::string& line : hostile) {
        // Keeps the overlong line from flooding a failure message.
        const std::string shown = line.substr(0, 60);
        json answer = Send(line);
        EXPECT_EQ(answer.value("ok", true), false) << shown;
        EXPECT_FALSE(answer.value("error", std::string()).empty()) << shown;
        for (const unsigned char c : lines.back())
            ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(c) << " for " << shown;
    }
    EXPECT_EQ(engine.frame(), 0);
    EXPECT_EQ(Send(R"({"do":"step","frames":1})")["frame"], 1);

    // A finite but impossible tilt is what a broken sensor would send: kept to a device's range.
    EXPECT_EQ(Send(R"({"do":"tilt","x":1e30})")["ok"], true);
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, engine::input::Input::kMaxAcceleration);
}

TEST_F(AppControlChannel, StepAndWaitAnswerTheFrameAndTimeReached) {
    struct Case {
        const char* line;
        long frame;
        double time;
        double clock = -1;  // the game clock set before the line, if not negative
    };
    // 41400.0071 seconds: a time written with only six significant digits would read 41400 and
    // miss the expected 41400.023767 by far more than the tolerance.
    const double hours = 11.5 * 3600 + 0.0071;
    // The rows build on each other, since one engine runs them all: 0 + 1 + 59 steps reach frame
    // 60, and half a second adds 30 to make 90. Moving or dropping a row shifts the expectations
    // after it.
    const Case cases[] = {
        {R"({"do":"step","frames":0})", 0, 0.0},
        {R"({"do":"step","frames":1})", 1, 1 / 60.0},
        {R"({"do":"step","frames":59})", 60, 1.0},
        {R"({"do":"wait","seconds":0.5})", 90, 1.5},
        {R"({"do":"wait","seconds":0.01})", 91, 91 / 60.0},       // a part frame is a whole one
        {R"({"do":"wait","seconds":0.0166667})", 92, 92 / 60.0},  // a hair over one frame is one
        {R"({"do":"wait","seconds":0})", 92, 92 / 60.0},
        // Hours in, the answer still reads the clock to the microsecond.
        {R"({"do":"step","frames":1})", 93, hours + 1 / 60.0, hours},
        {R"({"do":"wait","seconds":0.5})", 123, hours + 31 / 60.0},
    };
    for (const Case& c : cases) {
        // This moves the clock but not the frame count, so the next row goes on to frame 93 while
        // its time jumps by hours.
        if (c.clock >= 0) engine.time().time = c.clock;
        json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], true) << c.line;
        EXPECT_EQ(answer["frame"], c.frame) << c.line;
        // An answer rounded to the microsecond gives 0.016667 for 1/60, off by about 3.3e-7, which
        // the tolerance must let through.
        EXPECT_NEAR(answer["time"].get<double>(), c.time, 2e-6) << c.line;
    }
    EXPECT_EQ(engine.frame(), 123);
}

TEST_F(AppControlChannel, InjectedInputIsSeenInTheNextFrame) {
    auto* watcher = engine.scene().CreateNode("Watcher").AddComponent<InputWatcher>();
    Send(R"({"do":"step","frames":3})");
    EXPECT_EQ(Send(R"({"do":"key","key":"L","phase":"down"})")["ok"], true);
    EXPECT_EQ(Send(R"({"do":"pointer","phase":"down","x":120,"y":340.5})")["ok"], true);
    EXPECT_EQ(watcher->keyDownFrame, -1) << "injecting runs no frame";
    Send(R"({"do":"step","frames":1})");
    // Three frames have run, and inside Update the engine already reports the number of the frame
    // being run, so the first one after the injection is 4.
    EXPECT_EQ(watcher->keyDownFrame, 4);
    EXPECT_EQ(watcher->pointerFrame, 4);
    EXPECT_FLOAT_EQ(watcher->pointerAt.x, 120);
    EXPECT_FLOAT_EQ(watcher->pointerAt.y, 340.5f);

    EXPECT_EQ(Send(R"({"do":"tilt","x":0.25})")["ok"], true);
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0.25f);

    // A sent tilt outranks the arrow keys until it is reset.
    Send(R"({"do":"key","key":"Left","phase":"down"})");
    Send(R"({"do":"step","frames":1})");
    EXPECT_FLOAT_EQ(engine.input().acceleration().x, 0.25f);
    EXPECT_EQ(Send(R"({"do":"tilt","reset":true})")["ok"], true);
    // No "up" was sent for Left, so it is still held. The reset takes effect without another
    // frame, as none is run before this reading.
    EXPECT_LT(engine.input().acceleration().x, 0.0f) << "held Left tilts again";
}

TEST_F(AppControlChannel, StateHasTheClockAndEveryReporterInOrder) {
    state.Add("first", [](nlohmann::ordered_json& out) { out["cup"] = {{"fill", 0.5}}; });
    state.Add("second", [](nlohmann::ordered_json& out) {
        out["coins"] = 12;
        out["frame"] = -7;  // a reporter may not hide the clock
    });
    Send(R"({"do":"step","frames":6})");
    // The comma sends the command first and then copies the raw text. The order of members can be
    // checked only there, because nlohmann::json sorts its keys when parsing.
    const std::string line = (Send(R"({"do":"state"})"), lines.back());
    json s = json::parse(line);
    EXPECT_EQ(s["ok"], true);
    EXPECT_EQ(s["frame"], 6);
    EXPECT_NEAR(s["time"].get<double>(), 0.1, 1e-6);
    EXPECT_EQ(s["cup"]["fill"], 0.5);
    EXPECT_EQ(s["coins"], 12);
    EXPECT_LT(line.find("\"ok\""), line.find("\"frame\""));
    EXPECT_LT(line.find("\"cup\""), line.find("\"coins\""));
}

TEST_F(AppControlChannel, StateCutToMembersRunsOnlyTheReportersThatHoldThem) {
    int cupRuns = 0, coinRuns = 0;
    bool lateShown = false;
    state.Add("cup", [&](nlohmann::ordered_json& out) {
        ++cupRuns;
        out["cup"] = {{"fill", 0.5}};
        if (lateShown) out["late"] = true;  // a member that appears only later
    });
    state.Add("coins", [&](nlohmann::ordered_json& out) {
        ++coinRuns;
        out["coins"] = 12;
        out["shared"] = "coins";
    });
    state.Add("last", [](nlohmann::ordered_json& out) { out["shared"] = "last"; });
    Send(R"({"do":"step","frames":3})");

    // Asked before any full snapshot: every reporter runs once to learn who holds what.
    Send(R"({"do":"state","only":["coins","cup"]})");
    // Compared as text so that the order counts: "cup" comes first although the request names
    // "coins" first. Three frames at 1/60 make the time 0.05.
    EXPECT_EQ(lines.back(),
              R"({"ok":true,"frame":3,"time":0.05,"cup":{"fill":0.5},"coins":12,"paused":false})")
        << "the members asked for, in the full snapshot's order, with the clock";
    EXPECT_EQ(cupRuns, 1);
    EXPECT_EQ(coinRuns, 1);

    // The earlier run has shown who writes "coins", so just that reporter runs again: its count
    // goes to 2 while the cup's stays at 1.
    json coins = Send(R"({"do":"state","only":["coins"]})");
    EXPECT_EQ(coins["coins"], 12);
    EXPECT_FALSE(coins.contains("cup"));
    EXPECT_EQ(cupRuns, 1) << "a reporter holding nothing asked for is not run";
    EXPECT_EQ(coinRuns, 2);

    json shared = Send(R"({"do":"state","only":["shared"]})");
    EXPECT_EQ(shared["shared"], "last") << "written twice: the later writer wins, as in full";

    // Switched on after the reporters were first run, so nothing learned so far says who writes
    // "late".
    lateShown = true;
    json late = Send(R"({"do":"state","only":["late"]})");
    EXPECT_EQ(late["late"], true) << "a member no reporter has written yet runs them all";

    // An empty list is not the same as leaving "only" out: it asks for no reporter's members and
    // still gets the clock and "paused". Both sides are dumped from sorted JSON, so order plays no
    // part here.
    json clock = Send(R"({"do":"state","only":[]})");
    EXPECT_EQ(clock.dump(),
              json::parse(R"({"ok":true,"frame":3,"time":0.05,"paused":false})").dump());
}

TEST_F(AppControlChannel, QuitAnswersAndBlankLinesAnswerNothing) {
    // Submitted directly, because Send expects exactly one answer and these lines give none.
    channel.Submit("");
    channel.Submit("   \r");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Send(R"({"do":"quit"})")["ok"], true);
    EXPECT_TRUE(channel.quitRequested());
}

TEST_F(AppControlChannel, AWaitingCommandIsAnsweredWhenTheRunEnds) {
    // Send would run the frames until the step is done; a plain Submit leaves it pending. The
    // refusal of the second command therefore comes first in `lines`, and the step gets its own
    // answer only from Abandon.
    channel.Submit(R"({"do":"step","frames":100})");
    ASSERT_TRUE(channel.waiting());
    channel.Submit(R"({"do":"state"})");  // the loop never does this; the channel refuses it
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["ok"], false);
    channel.Abandon("quitting");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[1])["error"], "quitting");
    EXPECT_FALSE(channel.waiting());
}

}  // namespace
