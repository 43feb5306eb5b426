// The bot in the real binary: twelve levels from a fresh folder through every screen it meets,
// and its last line of figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e_child_process.h"
#include "tests/e2e_virtual_display.h"

using nlohmann::json;

namespace {

// The figures line of a finished bot run; null if the run printed none.
json RunBot(const std::string& name, const std::vector<std::string>& extra, int& code,
            const std::vector<std::string>& env = {}) {
    // The process id in the path keeps test processes running side by side apart. Clearing the
    // folder first makes the bot start without a save.
    const std::string dataDir = e2e::TempPath("mixcup_autoplay_" + name);
    std::filesystem::remove_all(dataDir);
    std::vector<std::string> args = {MIXCUP_BINARY, "--data-dir", dataDir};
    // An empty env means a headless run. Passing any variable leaves the flag out, so the caller
    // must then supply a display.
    if (env.empty()) args.push_back("--headless");
    args.insert(args.end(), extra.begin(), extra.end());
    e2e::ChildProcess bot(args, env, dataDir + ".stderr");
    // Only the last line is kept, since the figures come at the end. The 120 seconds apply to each
    // line and not to the whole run; a timeout ends the loop just as the end of output does, and
    // Wait then puts -1 in code if the bot is still running 10 seconds later.
    std::string last;
    while (auto line = bot.ReadLine(120.0)) last = *line;
    code = bot.Wait(10.0);
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(dataDir + ".stderr");
    // With exceptions off, text that is not JSON, an empty string included, gives a discarded
    // value. is_object() is false for it, so callers check that before they read a member.
    return json::parse(last, nullptr, false);
}

TEST(E2eAutoplay, TwelveLevelsFromAFreshFolderReachAStarRunAChestAndTheRareOffer) {
    int code = -1;
    const json figures = RunBot("twelve", {"--seed", "4", "--autoplay", "12"}, code);
    ASSERT_TRUE(figures.is_object()) << "no figures line";
    EXPECT_EQ(code, 0) << figures.dump();
    EXPECT_EQ(figures["autoplay"], "ok") << figures.dump();
    EXPECT_EQ(figures["levelsPlayed"], 12);
    // Up to two of the twelve levels may fail.
    EXPECT_GE(figures["levelsPassed"].get<int>(), 10) << "a perfect hand fails few";
    EXPECT_GE(figures["level"].get<int>(), 10);
    EXPECT_GE(figures["starLevels"].get<int>(), 1) << "level 4 leads into a star run";
    EXPECT_GE(figures["keys"].get<int>(), 3) << "key bonuses float by on odd levels";
    EXPECT_GE(figures["chests"].get<int>(), 1) << "three keys offer the chest";
    EXPECT_GE(figures["rareOffers"].get<int>(), 1) << "level 10 offers a rare cup or lid";
    EXPECT_GT(figures["coinsEarned"].get<int>(), 0);
    EXPECT_GT(figures["simulatedSeconds"].get<double>(), 0);
    EXPECT_EQ(figures["refusedCommands"], 0);
    // Presence is enough here: a figure such as wallSeconds depends on the machine.
    for (const char* member :
         {"points", "coinsSpent", "keys", "chests", "lidsUnlocked", "cupsUnlocked", "wallSeconds"})
        EXPECT_TRUE(figures.contains(member)) << member;
}

// With skill 0 the number of levels passed is left open. The run must still play all three and end
// with code 0.
TEST(E2eAutoplay, AWildHandStillFinishesItsLevels) {
    int code = -1;
    const json figures =
        RunBot("wild", {"--seed", "9", "--autoplay", "3", "--autoplay-skill", "0"}, code);
    ASSERT_TRUE(figures.is_object()) << "no figures line";
    EXPECT_EQ(figures["autoplay"], "ok") << figures.dump();
    EXPECT_EQ(figures["levelsPlayed"], 3);
    EXPECT_EQ(code, 0);
}

TEST(E2eAutoplay, InAWindowOnAVirtualDisplayTheBotPlaysALevelInRealFrames) {
    // A machine without Xvfb skips the test, but an installed Xvfb that fails to start is a
    // failure.
    if (!e2e::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    e2e::VirtualDisplay display(540, 960);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    int code = -1;
    // These variables also switch RunBot from headless to a window. The dummy audio driver lets
    // SDL run without a sound device.
    const json figures = RunBot("window", {"--seed", "4", "--autoplay", "1"}, code,
                                {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(figures.is_object()) << "no figures line";
    EXPECT_EQ(figures["autoplay"], "ok") << figures.dump();
    EXPECT_EQ(figures["levelsPlayed"], 1);
    EXPECT_EQ(figures["refusedCommands"], 0);
    EXPECT_EQ(code, 0);
}

}  // namespace
