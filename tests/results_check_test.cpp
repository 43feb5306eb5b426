// The check screen after a failed drink: its bar rows, the retry with its interstitials, the
// paid skip and the star level's way on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "engine/ui/image.h"
#include "game/results/check_item.h"
#include "game/results/check_row.h"
#include "game/results/check_seed_and_topping_item.h"
#include "game/screens/ui_main.h"
#include "tests/results_fixture.h"

namespace results_test {
namespace {

// One table drives both layout functions: the liquid flag of a case picks LiquidRowLayout or
// PieceRowLayout, and both return the same layout struct, so the same checks serve either kind of
// row.
TEST(CheckRowLayout, PlacesTheBarTheTargetLineAndTheGapMarkerInRowUnits) {
    struct Case {
        const char* what;
        bool liquid;
        int current, target;
        float fill, lineX;
        bool nearFull;
        float markerFill, markerWidth, markerX;
        bool over;  // the marker lies over the bar (too much), not past its end
    };
    // Read markerX as the marker's centre. The empty row's marker then runs from -44.5 - 41.5 =
    // -86 to -44.5 + 41.5 = -3, ending exactly on the target line. The expected lineX values fit
    // -88 + 1.7 per percent drawn: a liquid target of 50 gives -3, and a piece target of 20, drawn
    // as 30, gives -37.
    const Case cases[] = {
        {"empty liquid, target 50", true, 0, 50, 0, -3, false, 1, 83, -44.5f, false},
        // Over the target: the marker lies right of the line, 3 units further.
        {"liquid 80 over 50", true, 80, 50, 0.8f, -3, false, 1, 53, 26.5f, true},
        {"liquid 98 near full", true, 98, 50, 0.98f, -3, true, 0.48f, 0, 0, true},
        // Piece rows draw small amounts twice as long, the rest a tenth longer.
        {"pieces 4", false, 4, 20, 0.08f, -37, false, 1, 33.4f, -53.7f, false},
        {"pieces 40", false, 40, 40, 0.5f, -3, false, 1, 4, -1, true},
        {"pieces 90 near full", false, 90, 50, 1.0f, 14, true, 0.35f, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckRowLayout l =
            c.liquid ? LiquidRowLayout(c.current, c.target) : PieceRowLayout(c.current, c.target);
        EXPECT_NEAR(l.fill, c.fill, 1e-4);
        EXPECT_NEAR(l.lineX, c.lineX, 1e-3);
        EXPECT_EQ(l.nearFull, c.nearFull);
        EXPECT_EQ(l.markerOverBar, c.over);
        EXPECT_NEAR(l.markerFill, c.markerFill, 1e-4);
        // A near-full row is judged by its marker's fill alone. The zeros those cases hold for
        // width and position are not expectations.
        if (!c.nearFull) {
            EXPECT_NEAR(l.markerWidth, c.markerWidth, 1e-3);
            EXPECT_NEAR(l.markerX, c.markerX, 1e-3);
        }
    }
}

// Slots are numbered with the liquids first: 0 and 2 appear as waters[0] and waters[2], while slot
// 3 is already the first seed row.
TEST_F(ResultsGame, TheCheckScreenShowsARowForEveryUsedSlotOnlyAndItsMarkASecondLater) {
    Target({{0, 40}, {2, 60}, {3, 20}});
    // Score zeroes every count before applying the list, so slots 2 and 3 measure nothing. The 1.3
    // s wait is long enough for the screen to open but ends before the marks appear.
    Score({{0, CountFor(0, 40)}}, 1.3f);  // red on target; blue and the pearls missing
    ASSERT_TRUE(Shown(&check()));
    const auto shown = [&](auto& rows) {
        std::vector<bool> out;
        for (auto* r : rows) out.push_back(Shown(r));
        return out;
    };
    EXPECT_EQ(shown(check().waters), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(shown(check().seeds), (std::vector<bool>{true, false, false, false, false, false}));
    // Parentheses matter here: they build four false entries, where braces would list the two
    // values as elements.
    EXPECT_EQ(shown(check().toppings), (std::vector<bool>(4, false)));
    EXPECT_EQ(check().waters[0]->shownItem().targetPercent, 40);
    EXPECT_EQ(check().seeds[0]->shownItem().targetPercent, 20);
    EXPECT_FALSE(check().waters[0]->markShown());

    // This brings the time since the check to 2.4 s, by which the marks have to be in place.
    Seconds(1.1f);
    EXPECT_TRUE(check().waters[0]->okImg->node().activeSelf());
    EXPECT_TRUE(check().waters[2]->failImg->node().activeSelf());
    EXPECT_FALSE(check().waters[2]->okImg->node().activeSelf());
    EXPECT_EQ(check().totalPercent, gc().gamePlay->totalPercent());
    EXPECT_FALSE(Shown(GameController::Ins->coinsHolder));
    EXPECT_FALSE(Shown(UI::Ins->gamePlay->main));
}

TEST_F(ResultsGame, ARetryReplaysTheSameTargetWithTheGuideLines) {
    Target({{1, 70}, {2, 30}});
    // Held by value, so the comparison below is against the recipe as it was before the failure
    // and the reload.
    const std::vector<Item> target = gm().ListItem();
    Fail();
    ASSERT_TRUE(Shown(&check()));
    Tap("check.retry");
    EXPECT_FALSE(Shown(&check()));
    EXPECT_FALSE(check().isRetry) << "the level load uses it up";
    EXPECT_EQ(gm().Level(), 1);
    EXPECT_TRUE(gc().loseBefore) << "the HUD shows the target lines";
    EXPECT_TRUE(Shown(UI::Ins->gamePlay->main));
    // Must stop the test here when the list is missing, since the loop below dereferences it.
    ASSERT_TRUE(gc().listItem);
    for (size_t k = 0; k < target.size(); ++k)
        EXPECT_EQ((*gc().listItem)[k].targetPercent, target[k].targetPercent) << "slot " << k;
    EXPECT_FALSE(gc().isChecking);
}

TEST_F(ResultsGame, EverySecondRetryOfTheGameComesAfterAnInterstitial) {
    Target({{2, 100}});
    std::vector<int> interstitials;
    for (int retry = 1; retry <= 4; ++retry) {
        if (retry == 3) {
            // Retries count over the whole game, not per level.
            gm().SetLevel(2);
            Target({{0, 100}});
        }
        // Every retry loads the level afresh, so the drink has to fail again before the button is
        // back.
        Fail();
        // Read right before the tap, so the difference counts the ads of this one retry.
        const int before = ads().interstitialsShown();
        Tap("check.retry");
        interstitials.push_back(ads().interstitialsShown() - before);
        Seconds(0.5f);  // the interstitial reloads
    }
    EXPECT_EQ(interstitials, (std::vector<int>{0, 1, 0, 1}));
    // This total is what shows that the count survives the level change. A count restarted at
    // level 2 would end at 2 and still give the same 0, 1, 0, 1.
    EXPECT_EQ(check().numRetry, 4);
}

TEST_F(ResultsGame, SkipGoesOnOnlyWhenTheVideoPaid) {
    Target({{2, 100}});
    struct Case {
        LocalAds::RewardedAnswer answer;
        bool goesOn;
    };
    // Earn has to come last. The other answers leave the check screen open for the next tap, which
    // is why one Fail before the loop is enough, while Earn closes it and moves to level 2.
    const Case cases[] = {{LocalAds::RewardedAnswer::Close, false},
                          {LocalAds::RewardedAnswer::Unavailable, false},
                          {LocalAds::RewardedAnswer::Fail, false},
                          {LocalAds::RewardedAnswer::Earn, true}};
    Fail();
    for (const Case& c : cases) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(c.answer));
        ads().SetAnswers({.rewarded = c.answer});
        Tap("check.skip");
        EXPECT_EQ(Shown(&check()), !c.goesOn);
        EXPECT_EQ(gm().Level(), c.goesOn ? 2 : 1);
        // Paid or not, an answer must settle the pending skip before the next case taps the button
        // again.
        EXPECT_FALSE(check().skipPending());
    }
    EXPECT_EQ(gm().Coins(), 0) << "no coins on any of these paths";
}

TEST_F(ResultsGame, AFailedStarWaveOffersOnlyNextWhichEndsTheRunAndGoesOn) {
    Target({{2, 100}});
    // Target has already loaded an ordinary level with the saved recipe. The star run is started
    // on top of it, and the second load makes the level begin as part of that run.
    gc().StartStar();
    gc().LoadLevel();
    Fail();
    ASSERT_TRUE(Shown(&check()));
    EXPECT_TRUE(Shown(check().next));
    EXPECT_FALSE(Shown(check().retry));
    EXPECT_FALSE(Shown(check().skip));
    Tap("check.next");
    EXPECT_FALSE(gc().isStar);
    // The run ends in failure, yet the saved level still advances from 1 to 2.
    EXPECT_EQ(gm().Level(), 2);
    EXPECT_FALSE(Shown(&check()));
}

// The pump and the table belong to the play background: they leave with it instead of standing
// on the result background, and are whole again for the next drink.
TEST_F(ResultsGame, ThePlayBackgroundsMachineFadesWithItAndComesBackWhole) {
    engine::Node& play = *gc().bgSwitch[0];
    std::vector<std::pair<engine::Tintable*, float>> art;
    // Walks the tree with an explicit stack and notes the starting alpha of each tintable
    // component below the play node.
    std::vector<engine::Node*> todo{&play};
    while (!todo.empty()) {
        engine::Node* n = todo.back();
        todo.pop_back();
        for (int i = 0; i < n->childCount(); ++i) todo.push_back(n->GetChild(i));
        // The background node's own tint is left out, but its children were pushed before this
        // line and are still visited.
        if (n == &play) continue;
        for (auto& c : n->components())
            if (auto* tint = dynamic_cast<engine::Tintable*>(c.get()))
                art.emplace_back(tint, tint->tint().a);
    }
    // With nothing collected, the loops below would pass without checking anything.
    ASSERT_FALSE(art.empty());

    gc().ShowBgEnd();
    Seconds(0.2f);
    ASSERT_TRUE(play.activeSelf()) << "still cross-fading";
    for (const auto& [tint, alpha] : art) {
        // Art that starts fully transparent cannot get any fainter, so a strict less-than would
        // fail on it.
        if (alpha > 0) {
            EXPECT_LT(tint->tint().a, alpha * 0.5f);
        }
    }
    Seconds(0.3f);
    EXPECT_FALSE(play.activeSelf());

    gc().ShowBgPlay();
    EXPECT_TRUE(play.activeSelf());
    // No frame runs after ShowBgPlay, so the alphas must be back at once. They are compared with
    // the recorded values rather than with 1, which keeps art that is meant to be translucent as
    // it was.
    for (const auto& [tint, alpha] : art) EXPECT_FLOAT_EQ(tint->tint().a, alpha);
}

}  // namespace
}  // namespace results_test
