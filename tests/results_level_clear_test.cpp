// The level clear screen after a passed drink: the reward paid once, the five-fold claim, the
// two progress bars, and the way on with its interstitials.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/start_star.h"
#include "game/results/point_level_clear.h"
#include "game/state/content_tables.h"
#include "tests/results_fixture.h"

namespace results_test {
namespace {

TEST_F(ResultsGame, LevelClearPaysTheRanksRewardOnceAndGoesOnToTheNextLevel) {
    Target({{2, 100}});
    Pass();
    ASSERT_TRUE(Shown(&clear()));
    ASSERT_NE(gc().rank, nullptr);
    const int32_t reward = gc().rank->reward;
    ASSERT_GT(reward, 0);
    EXPECT_EQ(gm().Coins(), reward) << "paid on showing";
    EXPECT_EQ(clear().coinTxt->text(), std::to_string(reward));
    EXPECT_EQ(clear().rankTxt->text(), "RANK " + gc().rank->type);
    EXPECT_EQ(clear().imgRank->sprite(), gc().rank->spriteRank);
    Seconds(2.5f);  // the entrance flies the coins in
    EXPECT_EQ(gm().Coins(), reward) << "the flight only shows the payment";
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), reward);

    Tap("levelClear.next");
    EXPECT_FALSE(Shown(&clear()));
    EXPECT_EQ(gm().Level(), 2);
    EXPECT_EQ(gm().Coins(), reward);
    EXPECT_TRUE(Shown(UI::Ins->gamePlay->main));
    clear().Next();  // a late second lead-on (the claimed coins' flight) changes nothing
    EXPECT_EQ(gm().Level(), 2);
}

TEST_F(ResultsGame, AClaimedVideoPaysFiveTimesMoreAndLeadsOnWhenTheCoinsArrive) {
    struct Case {
        LocalAds::RewardedAnswer answer;
        int32_t factor;
    };
    for (const Case& c :
         {Case{LocalAds::RewardedAnswer::Close, 1}, Case{LocalAds::RewardedAnswer::Fail, 1},
          Case{LocalAds::RewardedAnswer::Earn, 6}}) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(c.answer));
        Make();
        Target({{2, 100}});
        Pass();
        Extension::Show(clear().claim);  // drawn one time in five
        const int32_t reward = gc().rank->reward;
        ads().SetAnswers({.rewarded = c.answer});
        Tap("levelClear.claim");
        EXPECT_EQ(gm().Coins(), c.factor * reward);
        Seconds(2.5f);
        EXPECT_EQ(gm().Level(), c.factor == 1 ? 1 : 2);
        EXPECT_EQ(Shown(&clear()), c.factor == 1);
        if (c.factor != 1) continue;
        // Not left waiting on the first video: the claim still answers.
        ads().SetAnswers({});
        Tap("levelClear.claim");
        Seconds(2.5f);
        EXPECT_EQ(gm().Coins(), 6 * reward);
        EXPECT_EQ(gm().Level(), 2);
    }
}

TEST_F(ResultsGame, TheBarsFollowTheLevelAndEvenLevelsLeaveThroughAnInterstitial) {
    struct Case {
        int level;
        const char* levelTxt;
        float levelLoad;
        std::vector<bool> points;  // only checked when not empty
        float outfitLoad;
        const char* percent;
        int interstitials;
    };
    const Case cases[] = {
        {3, "03", 0.75f, {true, true, true, false, false}, 0.3f, "30%", 0},
        // The fourth level of a group lights its point and the star marker.
        {4, "04", 1.0f, {}, 0.4f, "40%", 1},
        {6, "06", 0.5f, {true, true, false, false, false}, 0.6f, "60%", 1},
        {10, "10", 0.5f, {}, 1.0f, "100%", 1},
        // A new group of ten starts the bar again from 0.
        {11, "11", 0.75f, {}, 0.1f, "10%", 0},
        {123, "123", 0.75f, {}, 0.3f, "30%", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        Make(c.level);
        clear().opensRareCup = false;  // the rare offer leads on its own way
        Target({{0, 100}});
        Pass();
        Seconds(2);  // the entrance fills both bars
        EXPECT_EQ(clear().levelTxt->text(), c.levelTxt);
        EXPECT_NEAR(clear().levelLoad->fillAmount(), c.levelLoad, 1e-4);
        if (!c.points.empty()) {
            std::vector<bool> lit;
            for (auto* p : clear().points) lit.push_back(p->Active());
            EXPECT_EQ(lit, c.points);
        }
        if (c.level % 4 == 0) {
            EXPECT_TRUE(clear().points[3]->Active());
            EXPECT_TRUE(clear().points[4]->Active()) << "the star marker";
        }
        EXPECT_NEAR(clear().outfitLoad->fillAmount(), c.outfitLoad, 1e-4);
        EXPECT_EQ(clear().percentTxt->text(), c.percent);

        const int before = ads().interstitialsShown();
        Tap("levelClear.next");
        EXPECT_EQ(ads().interstitialsShown() - before, c.interstitials);
        // Every fourth level leads into a star level, which keeps the saved level until its end.
        const bool star = c.level % 4 == 0;
        EXPECT_EQ(gm().Level(), star ? c.level : c.level + 1);
        EXPECT_EQ(Shown(UI::Ins->gamePlay->startStar), star);
    }
}

TEST_F(ResultsGame, ThreeKeysOfferTheChestInsteadOfTheClaimWhenTheChestIsThere) {
    for (bool offersChest : {false, true}) {
        SCOPED_TRACE(offersChest ? "with the chest" : "without the chest");
        Make();
        clear().offersChest = offersChest;
        gm().SetNumberKey(3);
        Target({{2, 100}});
        Pass();
        EXPECT_EQ(Shown(clear().chest), offersChest);
        if (offersChest) {
            EXPECT_FALSE(Shown(clear().claim));
        }
    }
}

}  // namespace
}  // namespace results_test
