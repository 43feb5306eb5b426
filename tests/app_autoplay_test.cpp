// The bot against scripted answers: what it sends for a screen, and how it gives up on one that
// leads nowhere.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_tally.h"

using nlohmann::json;

namespace {

json StateAt(double time, bool popupShown) {
    return {{"ok", true},
            {"time", time},
            {"level", 3},
            {"coins", 10},
            {"screens", {{"main", true}, {"setting", popupShown}}},
            {"popup", popupShown ? json("setting") : json()},
            {"gameController", {{"isChecking", false}, {"listItem", json::array()}}}};
}

// Answers the bot's commands the way the channel would, for a screen that never changes; the
// number of commands until it is done.
int PlayAgainstAStillScreen(app::Autoplay& bot, const json& buttons, double& clock) {
    int commands = 0;
    while (!bot.done() && commands < 100'000) {
        const json command = json::parse(bot.Next());
        ++commands;
        const std::string verb = command["do"];
        if (verb == "state")
            bot.OnAnswer(StateAt(clock, true).dump());
        else if (verb == "buttons")
            bot.OnAnswer(json{{"ok", true}, {"buttons", buttons}}.dump());
        else {
            if (verb == "step") clock += command["frames"].get<int>() / 60.0;
            if (verb == "wait") clock += command["seconds"].get<double>();
            bot.OnAnswer(R"({"ok":true})");
        }
    }
    return commands;
}

TEST(AppAutoplay, AScreenWithNoWayOnFailsAfterThirtySimulatedSecondsWithTheState) {
    app::Autoplay bot({.levels = 5, .skill = 1, .seed = 1});
    double clock = 0;
    PlayAgainstAStillScreen(bot, json::array(), clock);
    ASSERT_TRUE(bot.done());
    EXPECT_NE(bot.failure(), "");
    EXPECT_GE(clock, app::Autoplay::kStuckSeconds);
    EXPECT_LT(clock, app::Autoplay::kStuckSeconds + 2);
    const auto report = bot.Report(1.0);
    EXPECT_EQ(report["autoplay"], "failed");
    EXPECT_EQ(report["state"]["popup"], "setting") << "the failure shows where it stuck";
    EXPECT_EQ(json::parse(bot.Next())["do"], "quit");
}

TEST(AppAutoplay, TakesTheListedButtonsButNeverTheTestersShortcuts) {
    app::Autoplay bot({.levels = 5, .skill = 1, .seed = 7});
    const json buttons = json::array({{{"id", "setting.close"}, {"rect", {0, 0, 10, 10}}},
                                      {{"id", "main.hiddenLevel"}, {"rect", {0, 0, 10, 10}}}});
    int taps = 0;
    double clock = 0;
    for (int i = 0; i < 400 && !bot.done(); ++i) {
        const json command = json::parse(bot.Next());
        if (command["do"] == "state") {
            bot.OnAnswer(StateAt(clock += 0.5, true).dump());
        } else if (command["do"] == "buttons") {
            bot.OnAnswer(json{{"ok", true}, {"buttons", buttons}}.dump());
        } else {
            if (command["do"] == "tap") {
                EXPECT_EQ(command["button"], "setting.close");
                ++taps;
            }
            bot.OnAnswer(R"({"ok":true})");
        }
    }
    EXPECT_GT(taps, 0);
}

}  // namespace

// `chests` counts showings of the chest popup, `chestsOpened` the chests opened in them: a new
// showing starts closed again, so its first chest counts even after a fuller showing before.
TEST(AppAutoplayTally, CountsChestShowingsAndTheChestsOpenedInThem) {
    auto state = [](bool shown, int pressed) {
        json items = json::array();
        for (int k = 0; k < 6; ++k) items.push_back({{"isPressed", k < pressed}});
        return json{{"time", 0},
                    {"screens", {{"chest", shown}}},
                    {"chest", {{"shown", shown}, {"items", items}}}};
    };
    app::AutoplayTally tally;
    for (const auto& [shown, pressed] : std::vector<std::pair<bool, int>>{
             {false, 0}, {true, 0}, {true, 2}, {true, 3}, {true, 3}, {false, 3}, {true, 1}})
        tally.See(state(shown, pressed));
    const auto report = tally.Report();
    EXPECT_EQ(report["chests"], 2);
    EXPECT_EQ(report["chestsOpened"], 4);
}
