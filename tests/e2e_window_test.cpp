// The real binary in window mode on a virtual X display, clicked with real X events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_child_process.h"

using nlohmann::json;

namespace {

// An Xvfb of its own on a display number it picks itself (-displayfd), gone with the test.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // The write end must survive exec, so no O_CLOEXEC on it.
        server_ = std::make_unique<e2e::ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     screen, "-nolisten", "tcp", "-noreset"});
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char c;
        while (std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 200) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    bool ok() const { return !display_.empty(); }
    const std::string& name() const { return display_; }

private:
    std::unique_ptr<e2e::ChildProcess> server_;
    std::string display_;
};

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

}  // namespace
