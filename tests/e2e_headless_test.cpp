// The real binary, headless, driven through its control channel.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_headless_run.h"

using e2e::HeadlessRun;
using nlohmann::json;

namespace {

TEST(E2eHeadless, FramesRunsThatManyFramesAndExits) {
    HeadlessRun run("frames", {"--frames", "30"});
    ASSERT_TRUE(run.child.started());
    // No control channel is given, so the game has to end by itself; Wait would return -1 if it
    // were still running after 20 seconds.
    EXPECT_EQ(run.child.Wait(20.0), 0) << e2e::ReadWholeFile(run.stderrPath);
}

TEST(E2eHeadless, BadOptionsExitNonZeroWithAReason) {
    HeadlessRun run("badsize", {"--size", "wide"});
    // A bad option exits with 2, unlike the 1 of a run whose data folder is in use. Waiting first
    // also means the stderr file is complete when it is read.
    EXPECT_EQ(run.child.Wait(10.0), 2);
    EXPECT_NE(e2e::ReadWholeFile(run.stderrPath).find("--size"), std::string::npos);
}

TEST(E2eHeadless, StdinChannelStepsTheVirtualClockAndEndsWithItsInput) {
    HeadlessRun run("stdin", {"--control", "-", "--seed", "3"});
    json a = run.Command(R"({"do":"step","frames":120})");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["frame"], 120);
    // 120 frames make 2.0 seconds, so each step moves the clock by 1/60 second.
    EXPECT_NEAR(a["time"].get<double>(), 2.0, 1e-3);
    // A malformed line is answered like any other and neither ends the run nor moves the clock:
    // the state after it is still at frame 120.
    json bad = run.Command("{oops");
    EXPECT_EQ(bad["ok"], false);
    json s = run.Command(R"({"do":"state"})");
    EXPECT_EQ(s["frame"], 120);
    EXPECT_EQ(s["seed"], 3);
    EXPECT_EQ(s["headless"], true);
    // Without the clock ever moving on its own, the end of input is the end of the run.
    run.child.CloseStdin();
    EXPECT_EQ(run.child.Wait(10.0), 0);
}

TEST(E2eHeadless, ControlFileIsFollowedAsItGrows) {
    // The file lies beside the data folder and not in it, because HeadlessRun empties that folder
    // before it starts the game.
    const std::string path = e2e::TempPath("mixcup_control_file");
    {
        std::ofstream(path) << R"({"do":"step","frames":5})"
                            << "\n";
    }
    HeadlessRun run("file", {"--control", path});
    auto first = run.child.ReadLine(20.0);
    ASSERT_TRUE(first) << e2e::ReadWholeFile(run.stderrPath);
    EXPECT_EQ(json::parse(*first)["frame"], 5);
    {
        std::ofstream more(path, std::ios::app);
        // The second command ends in a newline and can run at once. The third is cut off inside
        // "quit" and must wait for the rest; if the half line were taken as a command, its answer
        // would be the next one read and would not be ok.
        more << R"({"do":"step","frames":7})"
             << "\n"
             << R"({"do":"qu)";  // half a line for now
    }
    auto second = run.child.ReadLine(20.0);
    ASSERT_TRUE(second);
    // The frame count runs on across commands: 5 + 7 = 12.
    EXPECT_EQ(json::parse(*second)["frame"], 12);
    {
        std::ofstream(path, std::ios::app) << R"(it"})"
                                           << "\n";
    }
    auto third = run.child.ReadLine(20.0);
    ASSERT_TRUE(third);
    EXPECT_EQ(json::parse(*third)["ok"], true);
    EXPECT_EQ(run.child.Wait(10.0), 0);
    std::remove(path.c_str());
}

// Same seed, same inputs: the same game, frame for frame.
TEST(E2eHeadless, SameSeedAndInputsGiveTheSameStateEveryFrame) {
    // Each play gets its own name and so its own empty data folder, which keeps the saves of the
    // first out of the second.
    auto play = [](const std::string& name) {
        HeadlessRun run(name, {"--control", "-", "--seed", "42", "--demo"});
        std::vector<std::string> states;
        json buttons = run.Command(R"({"do":"buttons"})");
        std::string button;
        // The id stays empty if the demo lists no button, and the tap at frame 20 is then left out
        // in both runs.
        if (!buttons["buttons"].empty()) button = buttons["buttons"][0]["id"];
        // Inputs go in before the step of their frame, and each command waits for its answer, so
        // they land on the same frame in both runs however fast the machine is.
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 20 && !button.empty())
                run.Command(json{{"do", "tap"}, {"button", button}}.dump());
            if (frame == 40) run.Command(R"({"do":"key","key":"Right","phase":"down"})");
            if (frame == 60) run.Command(R"({"do":"key","key":"Right","phase":"up"})");
            if (frame == 70) run.Command(R"({"do":"pointer","phase":"down","x":270,"y":500})");
            if (frame == 72) run.Command(R"({"do":"pointer","phase":"up","x":270,"y":500})");
            run.Command(R"({"do":"step","frames":1})");
            json s = run.Command(R"({"do":"state"})");
            states.push_back(s.dump());
        }
        run.Command(R"({"do":"quit"})");
        EXPECT_EQ(run.child.Wait(10.0), 0);
        return states;
    };
    const std::vector<std::string> a = play("det_a"), b = play("det_b");
    ASSERT_EQ(a.size(), b.size());
    // Whole state dumps are compared, so nothing in the state may depend on real time or on the
    // folder. Index i is the state after i + 1 steps.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at line " << i;
}

TEST(E2eHeadless, SigtermAndSigintQuitAsTheQuitCommandDoes) {
    for (const int signal : {SIGTERM, SIGINT}) {
        HeadlessRun run("signal", {"--control", "-"});
        // An answered step shows that the game is up and reading commands before the signal is
        // sent.
        EXPECT_EQ(run.Command(R"({"do":"step","frames":2})")["ok"], true);
        ::kill(run.child.pid(), signal);
        // An orderly quit gives 0. A process killed outright by the signal would give 128 plus its
        // number, 143 for SIGTERM.
        EXPECT_EQ(run.child.Wait(5.0), 0) << "signal " << signal;
        EXPECT_NE(e2e::ReadWholeFile(run.stderrPath).find("quitting on signal"), std::string::npos);
    }
}

TEST(E2eHeadless, AScreenshotThatCannotBeWrittenIsAnError) {
    HeadlessRun run("fullshot", {"--control", "-"});
    run.Command(R"({"do":"step","frames":1})");
    const std::string good = run.dataDir + ".png";
    EXPECT_EQ(run.Command(json{{"do", "screenshot"}, {"path", good}}.dump())["ok"], true);
    // The size check rules out an empty file behind an "ok" answer.
    EXPECT_GT(std::filesystem::file_size(good), 100u);
    std::filesystem::remove(good);
    // /dev/full opens normally and fails only when written to, so the error has to be noticed
    // while writing, not just on opening.
    json full = run.Command(R"({"do":"screenshot","path":"/dev/full"})");  // a disk with no room
    EXPECT_EQ(full["ok"], false);
    EXPECT_NE(full.value("error", "").find("/dev/full"), std::string::npos) << full.dump();
    run.Command(R"({"do":"quit"})");
}

// The tester's level skip saves "Level" in the frame the tap lands; the tap's answer comes after
// it, and a kill straight after the answer must find the save on disk however far the writer got.
TEST(E2eHeadless, ASaveAnsweredForSurvivesAKillRightAfterTheAnswer) {
    // HeadlessRun is not used here because it clears the data folder at each start, and these
    // saves must last from one launch to the next.
    const std::string dir = e2e::TempPath("mixcup_kill_after_save"), err = dir + ".stderr";
    std::filesystem::remove_all(dir);
    const std::vector<std::string> args = {MIXCUP_BINARY, "--headless", "--seed",    "3", "--debug",
                                           "--data-dir",  dir,          "--control", "-"};
    int level = 0;
    // Four launches and three kills: the rounds tap once, twice and three times before the kill,
    // and the fourth launch only checks the level. Each tap adds 3, so the launches expect the
    // starting level plus 0, 3, 9 and 18.
    for (int kills = 0; kills <= 3; ++kills) {
        e2e::ChildProcess run(args, {}, err);
        auto ask = [&](const std::string& line) {
            run.Send(line);
            auto answer = run.ReadLine(20.0);
            EXPECT_TRUE(answer) << line << "\n" << e2e::ReadWholeFile(err);
            return answer ? json::parse(*answer) : json();
        };
        ask(R"({"do":"step","frames":2})");
        const json now = ask(R"({"do":"state"})")["level"];
        // The starting level is read from the game; after that it is only counted up here and
        // compared with what each new launch loaded.
        if (kills == 0) level = now.get<int>();
        EXPECT_EQ(now, level) << "after " << kills << " kills";
        if (kills == 3) break;
        for (int taps = 0; taps <= kills; ++taps) {
            EXPECT_EQ(ask(R"({"do":"tap","button":"main.hiddenLevel"})")["ok"], true);
            level += 3;
        }
        ::kill(run.pid(), SIGKILL);
        // 128 + 9 = 137 proves that the kill ended the run, not an orderly quit that could have
        // finished the saves. Waiting also makes sure the old process is gone before the next one
        // opens the folder.
        EXPECT_EQ(run.Wait(5.0), 128 + SIGKILL);
    }
    std::filesystem::remove_all(dir);
    std::remove(err.c_str());
}

TEST(E2eHeadless, ASecondRunOnOneDataFolderIsTurnedAwayAndAKilledRunLeavesNoLock) {
    HeadlessRun first("locked", {"--control", "-"});
    EXPECT_EQ(first.Command(R"({"do":"step","frames":3})")["ok"], true);
    const std::string prefs = first.dataDir + "/preferences.json";
    // The first launch's saves land behind the frames: wait until none is pending.
    auto landed = [&] {
        // A file whose name starts with ".pending-" is a save still on its way.
        for (auto& e : std::filesystem::directory_iterator(first.dataDir))
            if (e.path().filename().string().rfind(".pending-", 0) == 0) return false;
        // No pending file is not enough, as the first save may not have begun yet, so the
        // preferences must exist too.
        return std::filesystem::exists(prefs);
    };
    // Waits at most about 5 seconds. If nothing has landed by then, the check for empty text below
    // stops the test.
    for (int i = 0; i < 500 && !landed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string saved = e2e::ReadWholeFile(prefs);
    ASSERT_FALSE(saved.empty());

    // The arguments are built by hand because HeadlessRun::Args would delete the folder that the
    // first run is using.
    const std::vector<std::string> again = {MIXCUP_BINARY, "--headless", "--data-dir",
                                            first.dataDir, "--control",  "-"};
    {
        // The second run needs its own stderr file, since ChildProcess truncates the one it is
        // given and the first run is still writing to its own.
        e2e::ChildProcess second(again, {}, first.stderrPath + "2");
        EXPECT_EQ(second.Wait(10.0), 1);
        EXPECT_NE(e2e::ReadWholeFile(first.stderrPath + "2").find("in use by another running"),
                  std::string::npos);
    }
    EXPECT_EQ(e2e::ReadWholeFile(prefs), saved) << "the turned-away run touched the saves";
    // 3 + 1 = 4: the first run carries on where it was, undisturbed by the second.
    EXPECT_EQ(first.Command(R"({"do":"step","frames":1})")["frame"], 4);

    ::kill(first.child.pid(), SIGKILL);
    // SIGKILL gives the game no chance to release anything itself. The wait matters, as the third
    // run could otherwise start while the killed one still holds the folder.
    EXPECT_EQ(first.child.Wait(5.0), 128 + SIGKILL);
    e2e::ChildProcess third(again, {}, first.stderrPath + "3");
    third.Send(R"({"do":"step","frames":1})");
    auto answer = third.ReadLine(20.0);
    ASSERT_TRUE(answer) << e2e::ReadWholeFile(first.stderrPath + "3");
    EXPECT_EQ(json::parse(*answer)["ok"], true);
    third.Send(R"({"do":"quit"})");
    // The third run must have ended before the test does, because the destructor of first removes
    // the folder they share.
    EXPECT_EQ(third.Wait(10.0), 0);
    std::remove((first.stderrPath + "2").c_str());
    std::remove((first.stderrPath + "3").c_str());
}

}  // namespace
