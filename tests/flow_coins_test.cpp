// The coin counter's count-up timeline on the virtual clock.
#include <gtest/gtest.h>

#include "game/results/coins.h"
#include "tests/flow_fixture.h"

namespace flow_test {
namespace {

struct CoinCounter : FlowFixture {
    Coins& coins = *scene->coins;
    /// Pays `amount` the way every payer does: saved first, then the effect.
    void Pay(int amount) {
        gm().SetCoins(gm().Coins() + amount);
        coins.InsCoin({0, 0, 0}, false);
    }
};

TEST_F(CoinCounter, CountsUpFromTheShownTotalAfter1100msAndEndsOnTheSavedTotal) {
    Frame();
    gm().SetCoins(120);
    coins.OnShow();
    Pay(30);
    // Still 120 through the 1.1 s wait (66 frames), moving on the frame after.
    Frames(66);
    EXPECT_EQ(coins.shown(), 120);
    Frames(2);
    EXPECT_GT(coins.shown(), 120);
    EXPECT_LT(coins.shown(), 150);
    Frames(36);  // 0.6 s of count-up
    EXPECT_EQ(coins.shown(), 150);
}

TEST_F(CoinCounter, AFiveFoldClaimOnTopOfTheRewardOnlyEverCountsUp) {
    // 825 + 50, then the claim's 4 x 50 more while, or after, the first count-up runs.
    for (int claimAfter : {120, 80, 10}) {
        SCOPED_TRACE(claimAfter);
        Frame();
        gm().SetCoins(825);
        coins.OnShow();
        Pay(50);
        int last = coins.shown();
        for (int f = 0; f < claimAfter + 130; ++f) {
            if (f == claimAfter) Pay(200);
            Frame();
            ASSERT_GE(coins.shown(), last) << "frame " << f;
            last = coins.shown();
        }
        EXPECT_EQ(coins.shown(), 1075);
    }
}

TEST_F(CoinCounter, TempCoinShowsANumberWithoutMovingTheStart) {
    Frame();
    gm().SetCoins(500);
    coins.OnShow();
    coins.TempCoin(80);
    EXPECT_EQ(coins.shown(), 80);
    EXPECT_EQ(coins._oldCoin, 500);
}

TEST_F(CoinCounter, HidingEndsTheCountUpAndTheNextShowHasTheSavedTotal) {
    Frame();
    gm().SetCoins(100);
    coins.OnShow();
    Pay(100);
    Frames(70);
    coins.OnHide();
    const int frozen = coins.shown();
    Frames(60);
    EXPECT_EQ(coins.shown(), frozen);
    coins.OnShow();
    EXPECT_EQ(coins.shown(), 200);
}

TEST_F(CoinCounter, ShowingAgainEndsARunningCountUpSoAnOlderTotalNeverComesBack) {
    Frame();
    gm().SetCoins(100);
    coins.OnShow();
    Pay(50);  // its count-up ends on 150
    Frames(70);
    gm().SetCoins(400);  // paid meanwhile by another screen, which shows the counter again
    coins.OnShow();
    Frames(60);
    EXPECT_EQ(coins.shown(), 400);
}

}  // namespace
}  // namespace flow_test
