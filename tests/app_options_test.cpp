/*
 * Checks how app::ParseOptions turns arguments into app::Options or into a reason to stop. When
 * `exit` is set, the message and exit code matter: nonzero for a bad value, 0 for help. The tests
 * of good input assert that `exit` is false before they read the options, so a refusal shows its
 * message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// The list begins with the first option; there is no program name in front of it.
app::ParsedOptions Parse(std::vector<std::string> args) {
    return app::ParseOptions(args);
}

TEST(AppOptions, DefaultsAreAPortraitWindowRunningTheDefaultScene) {
    const app::ParsedOptions p = Parse({});
    ASSERT_FALSE(p.exit) << p.message;
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.width, 540);
    EXPECT_EQ(p.options.height, 960);
    EXPECT_FALSE(p.options.seed.has_value());
    // 0 is what an absent --frames leaves behind; given outright, 0 is refused.
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_TRUE(p.options.control.empty());
    EXPECT_EQ(p.options.ads, app::AdsMode::Always);
}

TEST(AppOptions, EveryOptionLandsInItsField) {
    const app::ParsedOptions p = Parse(
        {"--headless", "--size", "1080x2340", "--safe-area", "0,96,0,48", "--data-dir", "/tmp/mc",
         "--seed", "4294967295", "--ads", "flaky", "--frames", "30", "--demo", "--control", "-"});
    ASSERT_FALSE(p.exit) << p.message;
    const app::Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2340);
    EXPECT_EQ(o.safeArea.left, 0);
    EXPECT_EQ(o.safeArea.top, 96);
    EXPECT_EQ(o.safeArea.right, 0);
    EXPECT_EQ(o.safeArea.bottom, 48);
    EXPECT_EQ(o.dataDir, "/tmp/mc");
    // The largest 32-bit unsigned value, which a signed int could not hold.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.ads, app::AdsMode::Flaky);
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.control, "-");

    // Parsed on its own because --autoplay is refused together with --control.
    const app::ParsedOptions bot = Parse({"--autoplay", "12", "--autoplay-skill", "0.25"});
    ASSERT_FALSE(bot.exit) << bot.message;
    EXPECT_EQ(bot.options.autoplay, 12);
    EXPECT_FLOAT_EQ(bot.options.autoplaySkill, 0.25f);
}

TEST(AppOptions, BadValuesExitWithAReason) {
    // Insets are judged together: 300 + 300 leaves nothing of the default width of 540, though
    // each alone would fit. In 32 bits, 2147483000 twice would wrap to -1296 and seem to fit.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1080"},
        {"--size", "1080x"},
        {"--size", "10x10"},
        {"--size", "720x1280x3"},
        {"--safe-area", "1,2,3"},
        {"--safe-area", "0,-4,0,0"},
        {"--safe-area", "300,0,300,0"},
        {"--safe-area", "2147483000,0,2147483000,0"},  // the sum must not wrap
        {"--safe-area", "0,2147483647,0,2147483647"},
        {"--safe-area", "0,99999999999,0,0"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--ads", "sometimes"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--no-such-flag"},
        {"--control"},
        {"--autoplay", "0"},
        {"--autoplay", "5", "--control", "-"},  // the bot is the run's one command source
        {"--autoplay-skill", "1.5"},
    };
    for (const auto& args : bad) {
        const app::ParsedOptions p = Parse(args);
        // Some rows hold a flag alone, so the second word is read only if it exists.
        EXPECT_TRUE(p.exit) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(p.exitCode, 0) << args[0];
        EXPECT_FALSE(p.message.empty()) << args[0];
    }
}

TEST(AppOptions, HelpListsTheOptionsAndExitsCleanly) {
    const app::ParsedOptions p = Parse({"--help"});
    EXPECT_TRUE(p.exit);
    EXPECT_EQ(p.exitCode, 0);
    for (const char* name : {"--headless", "--size", "--safe-area", "--data-dir", "--seed", "--ads",
                             "--frames", "--demo", "--control", "--autoplay", "--autoplay-skill"})
        EXPECT_NE(p.message.find(name), std::string::npos) << name;
}

}  // namespace
