// The rare offer through the control channel, as a QA script plays it: level 10 reached with the
// HUD's level skip, its liquid-only drink poured and passed, the offer unlocked with a video,
// and level 11 played with the item in use.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e_headless_run.h"

using e2e::HeadlessRun;
using nlohmann::json;

namespace {

// A whole (100 %) liquid is 70 drops; a little over makes sure a pour reaches its target.
constexpr double kDropsPerPercent = 0.72;

json Do(HeadlessRun& run, const json& command) {
    return run.Command(command.dump());
}

json Step(HeadlessRun& run, int frames) {
    return Do(run, {{"do", "step"}, {"frames", frames}});
}

// Steps until `done` holds for the state, at most `frames` frames; the last state.
template <class Done>
json StepUntil(HeadlessRun& run, Done done, int frames, int every = 5) {
    json s = Do(run, {{"do", "state"}});
    for (int n = 0; n < frames && !done(s); n += every) {
        Step(run, every);
        s = Do(run, {{"do", "state"}});
    }
    return s;
}

TEST(E2eRareOffer, LevelTenPassedTheOfferUnlockedWithAVideoAndLevelElevenWearsIt) {
    HeadlessRun run("rare_offer", {"--control", "-", "--seed", "4", "--ads", "always", "--debug"});
    Step(run, 30);
    // Level 1's drink stays the target while the tester's skip moves the level on: 1, 4, 7, 10.
    for (int i = 0; i < 3; ++i) Do(run, {{"do", "tap"}, {"button", "main.hiddenLevel"}});
    json s = Do(run, {{"do", "state"}});
    ASSERT_EQ(s["level"], 10);
    const json items = s["gameController"]["listItem"];
    ASSERT_EQ(items.size(), 13u);

    for (int slot = 0; slot < 3; ++slot) {
        const int percent = items[slot]["targetPercent"].get<int>();
        if (percent == 0) continue;
        const int drops = static_cast<int>(std::ceil(percent * kDropsPerPercent));
        const std::string id = "main.waterGroup." + std::to_string(slot);
        Do(run, {{"do", "press"}, {"button", id}});
        s = StepUntil(
            run, [&](const json& st) { return st["liquid"]["liveByColor"][slot] >= drops; }, 1200,
            2);
        Do(run, {{"do", "release"}, {"button", id}});
        ASSERT_GE(s["liquid"]["liveByColor"][slot].get<int>(), drops) << id;
    }
    Step(run, 60);  // the last drops settle
    Do(run, {{"do", "tap"}, {"button", "main.check"}});

    s = StepUntil(
        run, [](const json& st) { return st["unclockRareCup"]["shown"] == true; }, 900);
    ASSERT_EQ(s["unclockRareCup"]["shown"], true) << s["screens"];
    EXPECT_EQ(s["screens"]["levelClear"], true);
    EXPECT_EQ(s["popup"], "unclockRareCup");
    const int offer = s["unclockRareCup"]["idReward"].get<int>();
    ASSERT_GE(offer, 0);
    EXPECT_EQ(s["idReward"], offer);
    const int rewardedBefore = s["ads"]["rewardedShown"].get<int>();

    Do(run, {{"do", "tap"}, {"button", "unclockRareCup.unlock"}});
    s = StepUntil(
        run, [](const json& st) { return st["popup"].is_null(); }, 120);
    EXPECT_EQ(s["ads"]["rewardedShown"].get<int>(), rewardedBefore + 1);
    EXPECT_EQ(s["unclockRareCup"]["shown"], false);
    EXPECT_EQ(s["screens"]["levelClear"], false);
    EXPECT_EQ(s["screens"]["main"], true);
    EXPECT_EQ(s["level"], 11);
    EXPECT_EQ(offer <= 10 ? s["idCup"] : s["idLid"], offer) << "the won item is in use";
    EXPECT_NE(s["idReward"], offer) << "and no longer on offer";
    EXPECT_EQ(s["coinCounter"]["shown"], true);
    EXPECT_EQ(s["coinCounter"]["text"], std::to_string(s["coins"].get<int>()));

    // Level 11 plays on: the check closes the lid.
    Do(run, {{"do", "tap"}, {"button", "main.check"}});
    s = StepUntil(
        run, [](const json& st) { return st["cup"]["lidShown"] == true; }, 300);
    EXPECT_EQ(s["cup"]["lidShown"], true);
    Do(run, {{"do", "quit"}});
    EXPECT_EQ(run.child.Wait(10.0), 0);
}

}  // namespace
