// Level 1 played in the real window on a virtual X display with real mouse events: the target is
// read over the control channel, the pour button held until the cup holds enough, the check
// button clicked, and the rank stamp read back. Once with the right drink, once with a wrong one.
// Screenshots go to $MIXCUP_SHOTS_DIR when set (else a temp folder).
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e_child_process.h"
#include "tests/e2e_virtual_display.h"

using nlohmann::json;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
// A whole (100 %) liquid is 70 drops; a little over makes sure a pour reaches its target.
constexpr double kDropsPerPercent = 0.72;
// The stamp's text colours (the look's dark brown, and red for the failing rank).
constexpr const char* kNormalColour = "#5A3E36";
constexpr const char* kFailColour = "#D9342B";

using e2e::VirtualDisplay;

std::string ShotsDir() {
    const char* dir = std::getenv("MIXCUP_SHOTS_DIR");
    std::string out = dir && *dir ? dir : e2e::TempPath("mixcup_level_shots");
    std::filesystem::create_directories(out);
    return out;
}

// One run of the game in the window, driven by xdotool.
class WindowGame {
public:
    WindowGame(const VirtualDisplay& display, const std::string& name)
        : env_{"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"},
          dataDir_(e2e::TempPath("mixcup_level_" + name)),
          stderrPath_(dataDir_ + ".stderr") {
        std::filesystem::remove_all(dataDir_);
        game_ = std::make_unique<e2e::ChildProcess>(
            std::vector<std::string>{MIXCUP_BINARY, "--game", "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--seed", "4", "--data-dir", dataDir_, "--control", "-"},
            env_, stderrPath_);
    }
    ~WindowGame() {
        if (game_->running()) {
            game_->Send(R"({"do":"quit"})");
            game_->Wait(10.0);
        }
        game_.reset();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::remove(stderrPath_);
    }

    json Command(const json& line) {
        EXPECT_TRUE(game_->Send(line.dump()));
        auto answer = game_->ReadLine(20.0);
        EXPECT_TRUE(answer) << "no answer to " << line << "\n" << Stderr();
        return answer ? json::parse(*answer) : json();
    }
    json State() { return Command({{"do", "state"}}); }
    std::string Stderr() const { return e2e::ReadWholeFile(stderrPath_); }

    bool FindWindow() {
        auto [found, ids] = e2e::RunCommand(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Mixcup"}, env_, 10.0);
        window_ = ids.substr(0, ids.find('\n'));
        return found == 0 && !window_.empty();
    }
    /// Window-pixel centre of a shown button.
    bool Centre(const std::string& id, int& x, int& y) {
        // Named: a range over a member of the temporary answer would dangle.
        const json all = Command({{"do", "buttons"}});
        for (const json& b : all["buttons"])
            if (b["id"] == id) {
                x = int(b["rect"][0].get<double>() + b["rect"][2].get<double>() / 2);
                y = int(b["rect"][1].get<double>() + b["rect"][3].get<double>() / 2);
                return true;
            }
        return false;
    }
    bool Mouse(const std::vector<std::string>& what) {
        std::vector<std::string> args{"xdotool"};
        args.insert(args.end(), what.begin(), what.end());
        return e2e::RunCommand(args, env_, 5.0).first == 0;
    }
    bool Down(int x, int y) {
        return Mouse({"mousemove", "--window", window_, std::to_string(x), std::to_string(y),
                      "mousedown", "1"});
    }
    bool Up() { return Mouse({"mouseup", "1"}); }
    bool Click(int x, int y) {
        return Mouse(
            {"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Screenshot(const std::string& path) {
        EXPECT_EQ(Command({{"do", "screenshot"}, {"path", path}})["ok"], true) << path;
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
    /// Polls the state until `done` holds (or `seconds` of real time pass); the last state.
    template <class Done>
    json StateWhen(Done done, double seconds) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        json s = State();
        while (!done(s) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            s = State();
        }
        return s;
    }

private:
    std::vector<std::string> env_;
    std::string dataDir_, stderrPath_;
    std::unique_ptr<e2e::ChildProcess> game_;
    std::string window_;
};

struct E2eLevel : ::testing::Test {
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!e2e::OnPath(tool))
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    }

    /// Plays level 1: `right` pours the target liquids, otherwise a liquid the target lacks.
    /// Returns the stamp as the state reports it.
    json PlayLevelOne(const VirtualDisplay& display, bool right, const std::string& shots) {
        WindowGame game(display, right ? "pass" : "fail");
        EXPECT_EQ(game.Command({{"do", "step"}, {"frames", 3}})["ok"], true) << game.Stderr();
        EXPECT_TRUE(game.FindWindow()) << "the Mixcup window never mapped";

        const json start = game.State();
        EXPECT_EQ(start["level"], 1);
        std::vector<int> target;
        for (const json& item : start["gameController"]["listItem"])
            target.push_back(item["targetPercent"].get<int>());
        EXPECT_EQ(target.size(), 13u);
        for (size_t slot = 3; slot < target.size(); ++slot)
            EXPECT_EQ(target[slot], 0) << "level 1 asks for liquids only";
        if (target.size() != 13) return {};

        // What to pour: liquid slot and the drops to stop at.
        std::vector<std::pair<int, int>> pours;
        for (int i = 0; i < 3; ++i)
            if (right && target[i] > 0)
                pours.push_back({i, int(std::ceil(target[i] * kDropsPerPercent))});
        if (!right)
            for (int i = 0; i < 3 && pours.empty(); ++i)
                if (target[i] == 0) pours.push_back({i, 20});
        EXPECT_FALSE(pours.empty());

        if (right) game.Screenshot(shots + "/level1_before.png");
        for (auto [slot, drops] : pours) {
            int x = 0, y = 0;
            const std::string id = "main.waterGroup." + std::to_string(slot);
            EXPECT_TRUE(game.Centre(id, x, y)) << id;
            EXPECT_TRUE(game.Down(x, y));
            bool shot = !right;
            json s = game.StateWhen(
                [&](const json& st) {
                    const int live = st["liquid"]["liveByColor"][slot].get<int>();
                    if (!shot && live >= drops / 2) {
                        EXPECT_EQ(st["gameController"]["isPumping"], true);
                        game.Screenshot(shots + "/level1_pouring.png");
                        shot = true;
                    }
                    return live >= drops;
                },
                20.0);
            EXPECT_TRUE(game.Up());
            EXPECT_GE(s["liquid"]["liveByColor"][slot].get<int>(), drops)
                << id << " held too short";
        }
        // Let the last drops land before the lid closes.
        game.StateWhen([](const json& st) { return st["gameController"]["isPumping"] == false; },
                       5.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));

        int cx = 0, cy = 0;
        EXPECT_TRUE(game.Centre("main.check", cx, cy));
        EXPECT_TRUE(game.Click(cx, cy));
        const json stamped = game.StateWhen(
            [](const json& st) { return st["main"]["mainResult"]["shown"] == true; }, 20.0);
        EXPECT_EQ(stamped["main"]["mainResult"]["shown"], true) << "no stamp\n" << game.Stderr();
        std::this_thread::sleep_for(std::chrono::milliseconds(350));  // past its pop-in
        game.Screenshot(shots + (right ? "/level1_stamp_pass.png" : "/level1_stamp_fail.png"));

        // The result screen that follows the stamp.
        const char* screen = right ? "levelClear" : "check";
        const json after =
            game.StateWhen([&](const json& st) { return st["screens"][screen] == true; }, 10.0);
        EXPECT_EQ(after["screens"][screen], true) << after["screens"].dump();
        return stamped["main"]["mainResult"];
    }
};

TEST_F(E2eLevel, LevelOnePlayedWithTheMousePassesWithTheRightDrinkAndFailsWithAWrongOne) {
    VirtualDisplay display(kWidth, kHeight);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    const std::string shots = ShotsDir();

    const json pass = PlayLevelOne(display, true, shots);
    ASSERT_TRUE(pass.is_object());
    EXPECT_NE(pass["typeTxt"], "Rank C");
    EXPECT_EQ(pass["color"], kNormalColour);

    const json fail = PlayLevelOne(display, false, shots);
    ASSERT_TRUE(fail.is_object());
    EXPECT_EQ(fail["typeTxt"], "Rank C");
    EXPECT_EQ(fail["color"], kFailColour);
}

}  // namespace
