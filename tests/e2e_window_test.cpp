// The real binary in window mode on a virtual X display, clicked with real X events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_child_process.h"
#include "tests/e2e_virtual_display.h"

using nlohmann::json;

namespace {

using e2e::VirtualDisplay;

struct E2eWindow : ::testing::Test {
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!e2e::OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    }
};

TEST_F(E2eWindow, AClickWithRealXEventsPressesTheDemoButton) {
    VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"};

    const std::string dataDir = e2e::TempPath("mixcup_window");
    const std::string stderrPath = dataDir + ".stderr";
    std::filesystem::remove_all(dataDir);
    e2e::ChildProcess game(
        {MIXCUP_BINARY, "--demo", "--control", "-", "--seed", "5", "--data-dir", dataDir}, env,
        stderrPath);
    auto command = [&](const std::string& line) {
        EXPECT_TRUE(game.Send(line));
        auto answer = game.ReadLine(15.0);
        EXPECT_TRUE(answer) << "no answer to " << line << "\n" << e2e::ReadWholeFile(stderrPath);
        return answer ? json::parse(*answer) : json();
    };

    // Real frames pass in window mode: the answer comes once they have.
    json stepped = command(R"({"do":"step","frames":3})");
    ASSERT_EQ(stepped["ok"], true) << e2e::ReadWholeFile(stderrPath);
    EXPECT_GE(stepped["frame"].get<long>(), 3);

    auto [found, ids] = e2e::RunCommand(
        {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Mixcup"}, env, 10.0);
    ASSERT_EQ(found, 0) << "the Mixcup window never mapped";
    const std::string window = ids.substr(0, ids.find('\n'));

    json buttons = command(R"({"do":"buttons"})");
    json drop;
    for (const json& b : buttons["buttons"])
        if (b["id"] == "demo.drop") drop = b;
    ASSERT_FALSE(drop.is_null()) << buttons.dump();
    const int cx = int(drop["rect"][0].get<double>() + drop["rect"][2].get<double>() / 2);
    const int cy = int(drop["rect"][1].get<double>() + drop["rect"][3].get<double>() / 2);
    const int before = command(R"({"do":"state"})")["demo"]["drops"].get<int>();

    auto [clicked, _] = e2e::RunCommand({"xdotool", "mousemove", "--window", window,
                                         std::to_string(cx), std::to_string(cy), "click", "1"},
                                        env, 5.0);
    ASSERT_EQ(clicked, 0);
    int after = before;
    for (int i = 0; i < 100 && after == before; ++i) {
        command(R"({"do":"step","frames":1})");
        after = command(R"({"do":"state"})")["demo"]["drops"].get<int>();
    }
    EXPECT_EQ(after, before + 1) << "the click reached no button";

    // A click beside every button presses nothing.
    e2e::RunCommand({"xdotool", "mousemove", "--window", window, "5", "5", "click", "1"}, env, 5.0);
    command(R"({"do":"step","frames":5})");
    EXPECT_EQ(command(R"({"do":"state"})")["demo"]["drops"].get<int>(), after);

    // Esc quits cleanly (the pointer is over the window, so it has the keyboard).
    e2e::RunCommand({"xdotool", "key", "Escape"}, env, 5.0);
    EXPECT_EQ(game.Wait(10.0), 0) << e2e::ReadWholeFile(stderrPath);
    std::filesystem::remove_all(dataDir);
}

// The window and its renderer may still be in the making when the run ends: asked to quit
// with the launch, before a single frame, the game still leaves cleanly.
TEST_F(E2eWindow, AQuitBeforeTheFirstFrameLeavesCleanly) {
    VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::string dataDir = e2e::TempPath("mixcup_window_early");
    const std::string stderrPath = dataDir + ".stderr";
    std::filesystem::remove_all(dataDir);
    e2e::ChildProcess game({MIXCUP_BINARY, "--game", "--control", "-", "--data-dir", dataDir},
                           {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"}, stderrPath);
    ASSERT_TRUE(game.Send(R"({"do":"quit"})"));
    auto answer = game.ReadLine(15.0);
    ASSERT_TRUE(answer) << e2e::ReadWholeFile(stderrPath);
    EXPECT_EQ(json::parse(*answer)["ok"], true);
    EXPECT_EQ(game.Wait(15.0), 0) << e2e::ReadWholeFile(stderrPath);
    std::filesystem::remove_all(dataDir);
}

}  // namespace
