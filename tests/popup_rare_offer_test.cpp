// The rare offer between levels: which way play goes on after an unlock or a skip, the item
// shown and won, a video that does not pay, and the end of the offers.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "game/simulation/gob_controller.h"
#include "tests/popup_fixture.h"

namespace popup_test {
namespace {

struct RareOffer : PopupGame {
    /// Opens the offer of `id` the way the ten-level bar does, at the saved `level`.
    void Open(int32_t id, int level, bool doneStar = false) {
        // Level, doneStar and idReward are set before OnShow: the offer takes its item from
        // idReward, and leaving it goes by the other two.
        gm().SetLevel(level);
        gc().doneStar = doneStar;
        screens().idReward = id;
        popup().OnShow(&rare());
        Seconds(0.3f);
    }
    /// The unlock button, and the reward clip played out.
    void Unlock() {
        Tap("unclockRareCup.unlock");
        Seconds(0.5f);
    }
    /// Everything but `id` among the rare lids and the cups unlocked.
    void LeaveOnly(int32_t id) {
        // Passing -1 matches no id, so everything ends up unlocked and nothing is left to offer.
        for (auto& lid : gm().lidData.lidDatas) lid.isUnlocked = lid.id != id;
        for (auto& cup : gm().cupData.cupDatas) cup.isUnlocked = cup.id != id;
    }
};

TEST_F(RareOffer, TheTenthLevelOffersItWhenItsBarIsFullAndLeavingItGoesOnToLevelEleven) {
    Make(10);
    Target({{1, 100}});
    Pass();
    ASSERT_TRUE(Shown(&clear()));
    Seconds(1.5f);  // the ten-level bar fills
    ASSERT_TRUE(Shown(&rare()));
    // The popup shows the id already drawn for the ten-level bar, not a fresh one.
    EXPECT_EQ(rare()._idReward, screens().idReward);
    EXPECT_TRUE(Visible("unclockRareCup.unlock"));
    EXPECT_FALSE(Visible("levelClear.next")) << "the offer covers the screen";
    clear().Next();  // the claimed coins' late lead-on: the offer leads on, not this
    EXPECT_EQ(gm().Level(), 10);

    Tap("unclockRareCup.skip");
    EXPECT_FALSE(Shown(&clear()));
    EXPECT_FALSE(Shown(&rare()));
    EXPECT_FALSE(Shown(&popup()));
    EXPECT_EQ(gm().Level(), 11);
    EXPECT_TRUE(Visible("main.check"));
    // The same late call once more, after the offer has closed. If it still counted, the level
    // would go to 12.
    clear().Next();
    EXPECT_EQ(gm().Level(), 11) << "the level clear screen was left for good";
}

TEST_F(RareOffer, AChestOpenedBeforeTheBarIsFullHoldsTheOfferUntilItCloses) {
    Make(10);
    // Three keys let the chest be opened from the level clear screen.
    gm().SetNumberKey(3);
    Target({{1, 100}});
    Pass();
    Tap("levelClear.chest");
    // The bar fills behind the open chest, which is the moment the offer would normally appear.
    Seconds(1.5f);
    EXPECT_STREQ(popup().OpenPopupName(), "chest") << "one popup at a time";
    EXPECT_FALSE(Shown(&rare()));

    Tap("chest.close");
    Seconds(0.3f);
    EXPECT_TRUE(Shown(&rare())) << "the tenth level's offer is not lost to the chest";
    // Opening and closing the chest does not move play on; the level rises when the offer is left.
    EXPECT_EQ(gm().Level(), 10);
    Tap("unclockRareCup.skip");
    EXPECT_FALSE(Shown(&rare()));
    EXPECT_EQ(gm().Level(), 11);
    EXPECT_TRUE(Visible("main.check"));
}

TEST_F(RareOffer, NextTappedBeforeTheBarIsFullOpensTheOfferInsteadOfLosingIt) {
    Make(10);
    Target({{1, 100}});
    Pass();
    ASSERT_TRUE(Shown(&clear()));
    Tap("levelClear.next");
    EXPECT_TRUE(Shown(&rare())) << "a quick tap must not cost the tenth level's offer";
    EXPECT_EQ(gm().Level(), 10);
    Seconds(1.5f);  // the bar fills under the offer: it does not open a second one
    Tap("unclockRareCup.skip");
    // Leaves time for a second offer to appear, in case the bar that filled underneath had asked
    // for one.
    Seconds(0.5f);
    EXPECT_FALSE(Shown(&rare()));
    EXPECT_FALSE(Shown(&clear()));
    EXPECT_EQ(gm().Level(), 11);
    EXPECT_TRUE(Visible("main.check"));
}

TEST_F(RareOffer, LeavingDecidesOnTheSavedLevelAndTheStarRunJustEnded) {
    struct Case {
        int level;
        bool doneStar;
        bool unlock;
        int levelAfter;
        bool starStart;  // the star level start screen once the popup has closed
    };
    // Level 20 without a star run keeps the level and leads to the star start screen; the same
    // level with doneStar set goes on to 21. Levels 10 and 24 simply go up by one. Unlocking and
    // skipping take the same way.
    const Case cases[] = {
        {10, false, false, 11, false}, {10, false, true, 11, false}, {20, false, false, 20, true},
        {20, false, true, 20, true},   {20, true, false, 21, false}, {24, true, true, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.doneStar ? " after stars" : "")
                                        << (c.unlock ? " unlock" : " skip"));
        Make();
        // Set in every case, though just two of them lead to the star start, so the outcome has to
        // come from the saved level and doneStar rather than from this flag.
        clear().leadsToStarLevel = true;
        Extension::Show(screens().starLevel);  // as the mystery box leaves it
        if (c.doneStar) AudioManager::Ins->PlayMusic(MusicType::InStarLevel);
        Open(3, c.level, c.doneStar);
        if (c.unlock) {
            // The clip has to pay out here, or the unlock would leave the offer open.
            ads().SetAnswers({.rewarded = LocalAds::RewardedAnswer::Earn});
            Unlock();
        } else {
            Tap("unclockRareCup.skip");
        }
        EXPECT_EQ(gm().Level(), c.levelAfter);
        // Cleared on the way out in both directions, so a finished run is not taken into account
        // again at a later offer.
        EXPECT_FALSE(gc().doneStar);
        EXPECT_FALSE(Shown(&rare()));
        EXPECT_EQ(Shown(screens().startStar), c.starStart);
        // The cup and the star start screen exclude each other: with level 20 and no run behind it
        // the cup is hidden, in the other cases it shows.
        EXPECT_EQ(Shown(gc().GobGroup), !c.starStart) << "the cup waits for the star run";
        EXPECT_EQ(Shown(screens().starLevel), c.starStart) << "only a new level hides it";
        // Cup 3 is the item on offer, so its lock shows whether the item was won or merely
        // declined.
        EXPECT_EQ(gm().cupData.cupDatas[3].isUnlocked, c.unlock);
        if (c.doneStar) {
            EXPECT_NE(AudioManager::Ins->type, MusicType::InStarLevel) << "the run's music ends";
        }
    }
}

TEST_F(RareOffer, ShowsAndWinsACupUpToTenAndALidAboveAtTheArtsOwnSize) {
    struct Case {
        int32_t id;
        std::string art;
    };
    Make();
    // The art names are copied into strings here, so they stay valid when Make() runs again for
    // each case. Ids 10 and 45 cover the last cup and a lid.
    const Case cases[] = {{10, gm().cupData.cupDatas[10].cupSr},
                          {45, gm().lidData.lidDatas[45].lidSr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Make();
        Open(c.id, 10);
        EXPECT_EQ(rare().rewardImg->sprite(), c.art);
        // The rect must take the size of the art itself, so a cup and a lid are not stretched into
        // one shared frame.
        EXPECT_EQ(rare().rewardImg->node().GetComponent<engine::ui::RectTransform>()->sizeDelta(),
                  rare().rewardImg->nativeSize());
        // These nodes belong to the cup look: shown for id 10, hidden for id 45.
        for (engine::Node* part : rare().cupParts)
            EXPECT_EQ(Extension::IsShown(part), c.id <= 10) << part->name();

        Tap("unclockRareCup.unlock");
        // The limit is inclusive, so 10 is looked up among the cups and anything above it among
        // the lids.
        const bool cup = c.id <= 10;
        // Unlocked with the level-up, not when the clip ends: a run ended meanwhile keeps it.
        ASSERT_EQ(gm().Level(), 11);
        EXPECT_TRUE(cup ? gm().cupData.cupDatas[10].isUnlocked
                        : gm().lidData.lidDatas[45].isUnlocked);
        // The item is unlocked at the tap but put to use after the clip, so the checks on IDCup,
        // IDLid and the worn sprite have to wait.
        Seconds(0.5f);
        EXPECT_EQ(cup ? gm().IDCup() : gm().IDLid(), c.id) << "in use";
        EXPECT_TRUE(cup ? gm().cupData.cupDatas[10].isUnlocked
                        : gm().lidData.lidDatas[45].isUnlocked);
        const engine::render::Sprite* worn = cup ? gc().GobGroup->gobSr : gc().GobGroup->lidSr;
        EXPECT_EQ(worn->art(), c.art) << "the cup wears it";
        // What was just won is no longer locked, so it cannot be drawn again.
        EXPECT_NE(screens().idReward, c.id) << "a new offer is drawn";
    }
}

TEST_F(RareOffer, AVideoThatDoesNotPayLeavesTheOfferOpenWithSkipStillThere) {
    // Closing the clip early and having no clip at all must end the same way: nothing unlocked,
    // the level kept and the offer still open.
    for (auto answer : {LocalAds::RewardedAnswer::Close, LocalAds::RewardedAnswer::Unavailable}) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(answer));
        Make();
        Open(4, 10);
        ads().SetAnswers({.rewarded = answer});
        Unlock();
        EXPECT_TRUE(Shown(&rare()));
        EXPECT_FALSE(gm().cupData.cupDatas[4].isUnlocked);
        EXPECT_EQ(gm().Level(), 10);
        EXPECT_TRUE(Visible("unclockRareCup.skip"));
        Tap("unclockRareCup.skip");
        EXPECT_EQ(gm().Level(), 11);
        // Winning draws a new id; declining keeps the old one.
        EXPECT_EQ(screens().idReward, 4) << "a declined offer stays for next time";
    }
}

// The shop's rare page can win the lid on offer: the offer then moves to something still locked.
TEST_F(RareOffer, AnOfferWonElsewhereMeanwhileIsDrawnAnewOrRefusedWhenItWasTheLast) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last candidate" : "others left");
        Make();
        if (last) LeaveOnly(47);
        screens().idReward = 47;
        // Wins the lid behind the offer's back, while idReward still names it.
        gm().ChangeLid(47);
        popup().OnShow(&rare());
        // OnShow notices that the item is already won. With others left it draws a new one and
        // opens; with none left it stays closed and idReward becomes -1.
        EXPECT_EQ(Shown(&rare()), !last);
        if (last) {
            EXPECT_EQ(screens().idReward, -1);
            continue;
        }
        const int32_t id = rare()._idReward;
        EXPECT_NE(id, 47);
        // The new id may be a cup or a lid, so its lock is read from the matching list.
        EXPECT_FALSE(UnclockRareCup::IsCup(id) ? gm().cupData.cupDatas[id].isUnlocked
                                               : gm().lidData.lidDatas[id].isUnlocked);
    }
}

TEST_F(RareOffer, WinningTheLastCandidateEndsTheOffersAndTheNextOneIsRefused) {
    LeaveOnly(47);
    // The draw is random, but with a single locked item it can only give 47.
    screens().GetRandomRareCup();
    ASSERT_EQ(screens().idReward, 47);
    Open(47, 10);
    Unlock();
    // The win leaves nothing locked, and -1 marks that no offer remains.
    EXPECT_EQ(screens().idReward, -1);
    EXPECT_EQ(gm().Level(), 11);

    Make(30);
    LeaveOnly(-1);
    screens().GetRandomRareCup();
    Target({{0, 100}});
    Pass();
    // Long enough for the bar to fill, the point where an offer would open if there were one.
    Seconds(1.5f);
    EXPECT_FALSE(Shown(&popup())) << "refused: nothing to offer";
    // With no offer to lead on, Next itself has to raise the level from 30 to 31.
    Tap("levelClear.next");
    EXPECT_EQ(gm().Level(), 31) << "and play goes on";
}

}  // namespace
}  // namespace popup_test
