// Star levels in the whole game on the virtual clock: the run from the level clear screen, the
// reward screen's claims through a cycle of three, the mystery box and the failed drink.
#include "game/levels/star_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/mini_gob.h"
#include "game/levels/reward_item.h"
#include "game/levels/start_star.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/gob_controller.h"
#include "game/state/encrypt_helper.h"
#include "tests/results_fixture.h"

namespace results_test {
namespace {

struct StarGame : ResultsGame {
    StarLevel& star() { return *UI::Ins->gamePlay->starLevel; }
    StartStar& start() { return *UI::Ins->gamePlay->startStar; }
    MiniGob& cup(int i) { return *gc().gamePlay->listMiniGob[static_cast<size_t>(i)]; }

    /// Every preview cup asks for red only, so Pass() can pass each drink of the run.
    void LiquidTargets() {
        // The recipe has to be on the cups before StartStar(), because the run takes its targets
        // from them: the first wave's target is cup 0's.
        std::vector<Item> recipe = NewItemList();
        recipe[0].targetPercent = 100;
        recipe[0].isUsed = true;
        for (int i = 0; i < 3; ++i) cup(i).Show(recipe);
    }
    /// A fresh game at level 4 whose star run has just ended, `finished` star levels into the
    /// cycle: the reward screen has entered and lit its cell.
    void FinishRun(int finished) {
        // Make() starts a new game, so the star count and the recipes are set after it. PassStar()
        // cuts the run short, so a single Pass() ends it instead of three.
        Make(4);
        gm().SetNumberLevelStar(finished);
        LiquidTargets();
        gc().StartStar();
        gc().PassStar();
        gc().LoadLevel();
        Pass();
        ASSERT_TRUE(Shown(&star()));
        Seconds(1.2f);  // the entrance and the line's run to the new cell
    }
    std::vector<bool> Lit() {
        // Four values: the three star cells and, at index 3, the mystery box.
        std::vector<bool> lit;
        for (const RewardItem* cell : star().rewardItems) lit.push_back(cell->Active());
        return lit;
    }
    std::vector<std::string> Numbers() {
        std::vector<std::string> out;
        for (int k = 0; k < 3; ++k) out.push_back(star().rewardItems[k]->numberTxt->text());
        return out;
    }
};

TEST_F(StarGame, LeavingLevelFourShowsTheStartScreenWithThreeTargetsAndItsButtonStartsTheRun) {
    Make(4);
    Target({{0, 100}});
    Pass();
    const int before = ads().interstitialsShown();
    Tap("levelClear.next");
    EXPECT_EQ(ads().interstitialsShown() - before, 1);
    ASSERT_TRUE(Shown(&start()));
    EXPECT_EQ(gm().Level(), 4) << "the saved level stays until the run ends";
    EXPECT_FALSE(Shown(gc().GobGroup)) << "the cup is hidden";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(cup(i).listItem);
        int used = 0;
        for (const Item& item : *cup(i).listItem) used += item.targetPercent != 0;
        EXPECT_GT(used, 0) << "each preview cup shows a star target";
        EXPECT_TRUE(cup(i).node().activeInHierarchy());
        EXPECT_LT(cup(i).node().position().y, 3) << "standing on the screen, not parked";
    }
    EXPECT_GT(cup(1).node().position().x, cup(0).node().position().x);
    EXPECT_GT(cup(2).node().position().x, cup(1).node().position().x);

    Tap("startStar.play");
    EXPECT_FALSE(Shown(&start()));
    EXPECT_TRUE(gc().isStar);
    // Counts down the drinks still to pass: 3 at the start, 2 after the first, and the run ends
    // when the last is passed.
    EXPECT_EQ(gc().WaveStar(), 3);
    // The first cup's recipe is the target at the pump now, and that cup moves to the anchor while
    // cup 1 still waits at its start position.
    EXPECT_EQ(gc().listItem, cup(0).listItem);
    const engine::Vec3 anchor = UI::Ins->screenPoint->miniGobPoint->position();
    EXPECT_NEAR(cup(0).node().position().x, anchor.x, 1e-3);
    EXPECT_EQ(cup(1).node().position().x, cup(1).StartPos().x) << "waiting for its wave";
    EXPECT_TRUE(gc().bgSwitch[0]->activeSelf()) << "played at the pump, on the play background";
}

TEST_F(StarGame, EachClaimPaysByTheCellAndTheCycleCountsZeroOneTwoZero) {
    struct Case {
        int finished;
        bool x5;
        int32_t coins;
        int interstitials;
        int32_t after;
    };
    // A cell pays 500 times its place, so the second pays 1000 and its video claim 5 * 1000 =
    // 5000. The count after is (finished + 1) mod 3. An interstitial belongs to the plain claim
    // before the end of a cycle; the video claim and the end of the cycle show none.
    const Case cases[] = {
        {0, false, 500, 1, 1}, {0, true, 2500, 0, 1},  {1, false, 1000, 1, 2},
        {1, true, 5000, 0, 2}, {2, false, 1500, 0, 0}, {2, true, 7500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.finished << (c.x5 ? " x5" : ""));
        FinishRun(c.finished);
        EXPECT_EQ(Numbers(), (std::vector<std::string>{"1", "2", "3"}));
        // Starts with four dark cells and lights 0 to finished, so the mystery box at index 3 has
        // to stay dark even at the third star level.
        std::vector<bool> lit(4, false);
        for (int k = 0; k <= c.finished; ++k) lit[static_cast<size_t>(k)] = true;
        EXPECT_EQ(Lit(), lit);
        // The line ends at the newest cell, 0.33 per step: 0, 0.33 and 0.66.
        EXPECT_NEAR(star().line->fillAmount(), 0.33f * static_cast<float>(c.finished), 1e-4);
        EXPECT_TRUE(star().rewardItems[c.finished]->tickImg->activeSelf());

        EXPECT_FALSE(Shown(UI::Ins->gamePlay->main)) << "no pour button under the screen";
        const int before = ads().interstitialsShown();
        const int32_t numTxt = gm().NumTxtStar();
        if (c.x5)
            star().ClaimX5();
        else
            star().Claim();
        Seconds(0.1f);
        EXPECT_EQ(gm().Coins(), c.coins) << "paid at once";
        EXPECT_EQ(star().coinReward, c.coins);
        // Time enough for the first two cells to lead on to level 5, but too short for the end of
        // a cycle, which still shows the reward screen.
        Seconds(2.5f);
        EXPECT_EQ(gm().NumberLevelStar(), c.after);
        EXPECT_EQ(ads().interstitialsShown() - before, c.interstitials);
        // The cells are renumbered once a cycle is complete: 1, 2, 3 becomes 4, 5, 6, hence the 3.
        EXPECT_EQ(gm().NumTxtStar(), numTxt + (c.after == 0 ? 3 : 0));
        if (c.after != 0) {
            EXPECT_EQ(gm().Level(), 5);
            EXPECT_FALSE(Shown(&star()));
            EXPECT_FALSE(gc().isStar);
            EXPECT_FALSE(gc().doneStar);
            EXPECT_TRUE(Shown(UI::Ins->gamePlay->main));
            EXPECT_TRUE(gc().bgSwitch[0]->activeSelf());
        } else {
            EXPECT_EQ(gm().Level(), 4) << "the mystery box leads on";
            EXPECT_TRUE(Shown(&star()));
        }
        EXPECT_EQ(gm().Coins(), c.coins) << "and only once";
    }
}

TEST_F(StarGame, OneClaimPerShowing) {
    struct Case {
        const char* name;
        void (*presses)(StarLevel&);
        int32_t coins;
    };
    // One of the two presses has to pay and the other be dropped. FinishRun(1) makes the cell
    // worth 1000, or 5000 with the video, so 2000 or 6000 would mean that both were paid.
    const Case cases[] = {
        {"claim twice", [](StarLevel& s) { s.Claim(), s.Claim(); }, 1000},
        {"claim, then x5", [](StarLevel& s) { s.Claim(), s.ClaimX5(); }, 1000},
        {"x5 twice", [](StarLevel& s) { s.ClaimX5(), s.ClaimX5(); }, 5000},
        // The video's answer comes a frame later: the claim has paid by then.
        {"x5, then claim while it plays", [](StarLevel& s) { s.ClaimX5(), s.Claim(); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishRun(1);
        c.presses(star());
        // Long enough for a late video answer and the advance to level 5, so a second payment
        // would show.
        Seconds(3);
        EXPECT_EQ(gm().Coins(), c.coins);
        EXPECT_EQ(gm().NumberLevelStar(), 2);
        EXPECT_EQ(gm().Level(), 5);
    }
    // A video closed early or failing to show pays nothing and leaves the claims usable.
    for (auto answer : {LocalAds::RewardedAnswer::Close, LocalAds::RewardedAnswer::Fail}) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(answer));
        FinishRun(0);
        ads().SetAnswers({.rewarded = answer});
        star().ClaimX5();
        Seconds(0.5f);
        EXPECT_EQ(gm().Coins(), 0);
        // isClaimed has to be free again, or the retry below would be ignored.
        EXPECT_FALSE(star().isClaimed);
        // Back to the default answers, under which a video is watched to the end.
        ads().SetAnswers({});
        star().ClaimX5();
        Seconds(3);
        EXPECT_EQ(gm().Coins(), 2500);
        EXPECT_EQ(gm().Level(), 5);
    }
    // The claim leads on through its advert, even one that fails to show.
    FinishRun(0);
    ads().SetAnswers({.interstitial = LocalAds::InterstitialAnswer::Fail});
    star().Claim();
    Seconds(3);
    EXPECT_EQ(gm().Coins(), 500);
    EXPECT_EQ(gm().Level(), 5);
    EXPECT_FALSE(Shown(&star()));
}

TEST_F(StarGame, TheThirdStarLevelOfACycleOffersGetItAloneAndTheOthersSometimesTheVideo) {
    for (int finished : {0, 2}) {
        SCOPED_TRACE(finished);
        FinishRun(finished);
        int offers = 0;
        for (int i = 0; i < 100; ++i) {
            // OnShow() draws the offer anew at each call. With a chance of one in five, a hundred
            // calls without an offer have odds of about 2 in 10 billion, so the check below is
            // steady.
            star().OnShow();
            const bool x5 = Shown(star().claimx5);
            EXPECT_EQ(Shown(star().claim), x5);
            EXPECT_NE(Shown(star().getIt), x5);
            offers += x5;
        }
        if (finished == 2)
            EXPECT_EQ(offers, 0);
        else
            EXPECT_GT(offers, 0) << "one time in five";
    }
}

TEST_F(StarGame, TheEndOfACycleFillsTheLineLightsTheMysteryBoxAndOpensTheRareCupTwoSecondsLater) {
    struct Case {
        const char* name;
        bool popupThere;
        int32_t idReward;
        bool opens;
    };
    // idReward -1 means that no rare cup is on offer. Either that or a missing popup has to lead
    // to level 5 without a stop.
    const Case cases[] = {
        {"no rare cup popup yet", false, 3, false},
        {"nothing left to offer", true, -1, false},
        {"a rare cup on offer", true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishRun(2);
        star().opensRareCup = c.popupThere;
        UI::Ins->gamePlay->idReward = c.idReward;
        // The claim lands two frames into the tap; times below count from there.
        Tap("starLevel.getIt");
        // The checks come in pairs around each change: the box is dark at 2.4 s and lit at 3.1 s,
        // the popup is closed at 4.8 s and, if there is an offer, open at 5.2 s.
        Seconds(1.8f);  // 2.4 s
        EXPECT_FALSE(star().rewardItems[3]->Active());
        EXPECT_LT(star().line->fillAmount(), 1);
        Seconds(0.7f);  // 3.1 s: the line has run to its end in 0.5 s
        EXPECT_NEAR(star().line->fillAmount(), 1, 1e-4);
        EXPECT_TRUE(star().rewardItems[3]->Active()) << "the mystery box";
        Seconds(1.7f);  // 4.8 s
        EXPECT_EQ(gm().Level(), 4);
        EXPECT_FALSE(Shown(UI::Ins->popup->unclockRareCup));
        Seconds(0.4f);  // 5.2 s
        EXPECT_EQ(Shown(UI::Ins->popup->unclockRareCup), c.opens);
        // Without the popup the screen leads on by itself; with it, its closing does.
        EXPECT_EQ(gm().Level(), c.opens ? 4 : 5);
        EXPECT_EQ(Shown(&star()), c.opens);
        EXPECT_EQ(gc().doneStar, c.opens);
        EXPECT_EQ(ads().interstitialsShown(), 0);
    }
    // The next cycle starts dark, its cells numbered on.
    FinishRun(0);
    gm().SetNumTxtStar(4);
    star().OnShow();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"4", "5", "6"}));
}

// The star, its coins and the level-up land on disk together: a run killed on the mystery box's
// offer replays the star level whole instead of keeping the star and losing its coins.
TEST_F(StarGame, AClaimedStarLevelIsSavedWithItsCoinsWhenTheLevelMovesOn) {
    using Fixed = GameManager::Fixed;
    FinishRun(2);
    // A rare cup on offer makes the popup hold the screen between the claim and the level-up, the
    // moment this test looks at.
    UI::Ins->gamePlay->idReward = 3;
    // The saved star count, first cell, coins and level.
    auto saved = [&] {
        // Read from the store, so what a restart would load is compared, not the manager's memory,
        // which is ahead of it meanwhile.
        std::vector<int32_t> out;
        for (const std::string* key :
             {&Fixed::NUM_LEVEL_STAR, &Fixed::NUM_TXT_STAR, &Fixed::COINS, &Fixed::LEVEL})
            out.push_back(EncryptHelper::GetInt(gm().Store(), *key));
        return out;
    };
    Tap("starLevel.getIt");
    Seconds(5.5f);
    ASSERT_TRUE(Shown(UI::Ins->popup->unclockRareCup));
    // In memory the cycle has turned over: count 0, first cell 4, coins 1500. The store still
    // holds 2, 1, 0 and level 4, the state before the claim.
    EXPECT_EQ(gm().NumberLevelStar(), 0);
    EXPECT_EQ(gm().NumTxtStar(), 4);
    EXPECT_EQ(gm().Coins(), 1500);
    EXPECT_EQ(saved(), (std::vector<int32_t>{2, 1, 0, 4})) << "while the offer is open";
    // Closing the offer leads on to level 5, and by then the four values have reached the store.
    Tap("unclockRareCup.skip");
    Seconds(1.5f);
    ASSERT_EQ(gm().Level(), 5);
    EXPECT_EQ(saved(), (std::vector<int32_t>{0, 4, 1500, 5})) << "after the level-up";
}

TEST_F(StarGame, ANewCycleDarkensTheLineBeforeItsFirstCellLights) {
    FinishRun(2);
    UI::Ins->gamePlay->idReward = -1;
    Tap("starLevel.getIt");
    Seconds(5.5f);  // the cycle's end, with no rare cup to offer
    ASSERT_EQ(gm().NumberLevelStar(), 0);
    ASSERT_EQ(gm().Level(), 5);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true})) << "kept while hidden";

    // OnShow() clears the cells at once, before a frame runs; the first cell lights during the
    // entrance that follows.
    star().OnShow();
    EXPECT_EQ(Lit(), (std::vector<bool>(4, false)));
    EXPECT_EQ(star().line->fillAmount(), 0);
    EXPECT_FALSE(star().rewardItems[0]->tickImg->activeSelf());
    Seconds(1.2f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(star().rewardItems[0]->tickImg->activeSelf()) << "after its pulse";
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"4", "5", "6"}));
}

TEST_F(StarGame, AFailedDrinkAbandonsTheRunWithoutAStar) {
    Make(4);
    // Starts from 1 rather than 0, so a star lost would be seen as well as one gained.
    gm().SetNumberLevelStar(1);
    LiquidTargets();
    gc().StartStar();
    gc().LoadLevel();
    Pass();
    EXPECT_EQ(gc().WaveStar(), 2);
    Fail();
    ASSERT_TRUE(Shown(&check()));
    // The failure costs the star, not the level: this button ends the run and moves on to 5.
    Tap("check.next");
    EXPECT_FALSE(gc().isStar);
    EXPECT_EQ(gm().Level(), 5);
    EXPECT_EQ(gm().NumberLevelStar(), 1);
    EXPECT_EQ(gm().Coins(), 0);
    EXPECT_FALSE(Shown(&star()));
}

TEST_F(StarGame, DebugKeyOAndTheHiddenStarButtons) {
    FinishRun(1);
    // From a count of 1 the key steps through the cycle: 2, then round to 0, then 1.
    for (int32_t expected : {2, 0, 1}) {
        // Down and up are given a frame each, so each round is a separate press.
        engine->input().KeyDown("O");
        Seconds(1.0f / 60);
        engine->input().KeyUp("O");
        Seconds(1.0f / 60);
        EXPECT_EQ(star().numberLevelStar, expected);
        EXPECT_EQ(gm().NumberLevelStar(), expected);
        EXPECT_FALSE(star().isClaimed);
    }

    Make(4);
    // The button brings the new game's count to 2, the last star level of a cycle.
    Tap("main.hiddenStarLevel");
    EXPECT_EQ(gm().NumberLevelStar(), 2);
    LiquidTargets();
    gc().StartStar();
    gc().LoadLevel();
    // Takes the waves from 3 to 1, so the next pass is the last.
    Tap("main.hiddenPassStar");
    EXPECT_EQ(gc().WaveStar(), 1);
    Pass();
    EXPECT_TRUE(Shown(&star())) << "the first wave's pass ends the run";
}

}  // namespace
}  // namespace results_test
