// A star run in the real binary, headless, through the control channel only: level 4 passed,
// the start screen's button, three drinks poured through the HUD into the gliding cup, a claim,
// and level 5 with the coins paid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e_headless_run.h"

using e2e::HeadlessRun;
using nlohmann::json;

namespace {

// Pieces (or drops) that make 100 percent, by slot.
constexpr std::array<int, 13> kMax{70, 70, 70, 120, 120, 120, 120, 85, 85, 45, 100, 100, 100};
constexpr std::array<const char*, 6> kSeeds{"WhiteRond", "BlackRond",  "PinkRond",
                                            "RedRond",   "BrownJelly", "GreenJelly"};
constexpr std::array<const char*, 4> kToppings{"Ice", "Cheese", "Caramel", "Pudding"};
// A star wave's cup glides in from the right: pour once its inside is under the pipe.
constexpr double kCupUnderPipe = 0.9;

struct StarRun : HeadlessRun {
    StarRun() : HeadlessRun("star_run", {"--control", "-", "--seed", "1", "--debug"}) {}

    json Do(const json& line) { return Command(line.dump()); }
    json State() { return Do({{"do", "state"}}); }
    void Step(int frames) { Do({{"do", "step"}, {"frames", frames}}); }
    void Wait(double seconds) { Do({{"do", "wait"}, {"seconds", seconds}}); }
    void Tap(const std::string& id) {
        EXPECT_EQ(Do({{"do", "tap"}, {"button", id}})["ok"], true) << id;
    }
    /// Steps a quarter second at a time until `done` holds, at most `seconds`; the last state.
    template <class Done>
    json WaitFor(Done done, double seconds) {
        json s = State();
        for (double t = 0; !done(s) && t < seconds; t += 0.25) {
            Wait(0.25);
            s = State();
        }
        return s;
    }

    static int Count(const json& s, int slot) {
        if (slot < 3) return s["liquid"]["liveByColor"][slot].get<int>();
        if (slot < 9) return s["seedPieces"][kSeeds[slot - 3]].get<int>();
        return s["toppingPieces"][kToppings[slot - 9]].get<int>();
    }
    static std::string Button(int slot) {
        if (slot < 3) return "main.waterGroup." + std::to_string(slot);
        if (slot < 9) return "main.seedGroup." + std::to_string(slot - 3);
        return "main.toppingGroup." + std::to_string(slot - 9);
    }
    /// Holds each used slot's button until the cup holds its target, then closes the lid.
    void PourTheTarget() {
        json s = State();
        const json target = s["gameController"]["listItem"];
        for (const json& item : target) {
            const int percent = item["targetPercent"].get<int>();
            if (percent == 0) continue;
            const int slot = item["id"].get<int>() - 1;
            // A few drops more: some splash over the rim.
            const int need =
                static_cast<int>(std::ceil(percent * kMax[slot] / 100.0 * (slot < 3 ? 1.04 : 1.0)));
            const std::string id = Button(slot);
            Do({{"do", "press"}, {"button", id}});
            // Three frames are one drop's or piece's interval.
            for (int frame = 0; frame < 600 && Count(s, slot) < need; frame += 3) {
                Step(3);
                s = State();
            }
            Do({{"do", "release"}, {"button", id}});
            EXPECT_GE(Count(s, slot), need) << id;
        }
        Wait(0.6);  // the last drops land
        if (State()["gameController"]["isChecking"] == false) Tap("main.check");
    }
};

TEST(E2eStar, LevelFourLeadsIntoAStarRunOfThreeDrinksAndItsClaimPaysAndGoesOnToLevelFive) {
    StarRun run;
    run.Step(30);
    run.Tap("main.hiddenLevel");
    ASSERT_EQ(run.State()["level"], 4);
    run.PourTheTarget();
    json s = run.WaitFor([](const json& st) { return st["screens"]["levelClear"] == true; }, 10);
    ASSERT_EQ(s["screens"]["levelClear"], true) << s["gamePlay"].dump();
    run.Wait(2);
    run.Tap("levelClear.next");
    run.Wait(1);  // the shield fades
    s = run.State();
    ASSERT_EQ(s["startStar"]["shown"], true);
    EXPECT_EQ(s["screens"]["startStar"], true);
    EXPECT_EQ(s["level"], 4);
    const int coins = s["coins"].get<int>();

    run.Tap("startStar.play");
    for (int wave = 3; wave >= 1; --wave) {
        SCOPED_TRACE(wave);
        s = run.WaitFor([](const json& st) { return st["cup"]["x"] <= kCupUnderPipe; }, 8);
        EXPECT_EQ(s["gameController"]["isStar"], true);
        EXPECT_EQ(s["gameController"]["waveStar"], wave);
        run.PourTheTarget();
        s = run.WaitFor(
            [wave](const json& st) {
                return st["gameController"]["waveStar"] != wave || st["screens"]["check"] == true ||
                       st["screens"]["starLevel"] == true;
            },
            10);
        ASSERT_EQ(s["screens"]["check"], false)
            << "drink " << 4 - wave << " failed with " << s["gamePlay"]["totalPercent"];
    }
    ASSERT_EQ(s["starLevel"]["shown"], true);
    EXPECT_EQ(s["gameController"]["doneStar"], true);
    EXPECT_EQ(s["starLevel"]["numberLevelStar"], 0);
    EXPECT_EQ(s["starLevel"]["cells"].size(), 4u);
    EXPECT_EQ(s["starLevel"]["cells"][0]["number"], "1");
    run.Wait(1.2);
    s = run.State();
    EXPECT_EQ(s["starLevel"]["cells"][0]["active"], true);
    EXPECT_EQ(s["starLevel"]["cells"][0]["tick"], true);
    const json buttons = s["starLevel"]["buttons"];
    ASSERT_FALSE(buttons.empty());
    const bool alone = buttons[0] == "getIt";
    run.Tap(alone ? "starLevel.getIt" : "starLevel.claim");
    s = run.State();
    EXPECT_EQ(s["starLevel"]["isClaimed"], true);
    EXPECT_EQ(s["starLevel"]["coinReward"], 500);

    s = run.WaitFor([](const json& st) { return st["level"] == 5; }, 5);
    EXPECT_EQ(s["level"], 5);
    EXPECT_EQ(s["coins"], coins + 500);
    EXPECT_EQ(s["numberLevelStar"], 1);
    EXPECT_EQ(s["screens"]["starLevel"], false);
    EXPECT_EQ(s["screens"]["main"], true);
    EXPECT_EQ(s["gameController"]["isStar"], false);
    run.Do({{"do", "quit"}});
}

}  // namespace
