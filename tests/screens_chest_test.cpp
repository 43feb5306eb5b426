// The chest popup after a passed level with three keys: the odds table, the one lid per opening,
// the key offer for a video, the automatic close after it, and the lid popup over the chests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/clips/animation.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/chest.h"
#include "game/screens/chest_item.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/key_holder.h"
#include "game/simulation/poolers.h"
#include "tests/results_fixture.h"

namespace results_test {
namespace {

// Both ends are included, so the chests hold nine lids, and these ids are used directly as indexes
// into the lid list.
constexpr int32_t kFirstChestLid = 36, kLastChestLid = 44;

// The accessors start from UI::Ins at each call instead of keeping pointers, so they still lead to
// the right screens after Make() has built another game.
struct ChestGame : ResultsGame {
    Chest& chest() { return *UI::Ins->popup->chest; }
    ChestItem& item(int k) { return *chest().list[static_cast<size_t>(k)]; }
    UnclockLid& lidPopup() { return *UI::Ins->popup->unclockLid; }
    bool Offered() { return Shown(chest().getKey); }
    bool KeysShown() { return Extension::IsShown(chest().groupKeys); }

    /// Three keys, a passed level and the chest button.
    void OpenChest() {
        // The keys have to be in place before Pass(), since the level clear screen shows the chest
        // button for a count of exactly three. A failed ASSERT_TRUE leaves just this helper, and
        // the calling test goes on.
        gm().SetNumberKey(3);
        Target({{2, 100}});
        Pass();
        ASSERT_TRUE(Shown(clear().chest));
        Tap("levelClear.chest");
        ASSERT_TRUE(Shown(&chest()));
    }
    // Works on a copy of the list and hands it back through SetListLid(). upTo is inclusive, and a
    // value below kFirstChestLid unlocks nothing.
    void UnlockChestLids(int32_t upTo) {
        std::vector<LidDataItem> lids = gm().ListLid();
        for (int32_t id = kFirstChestLid; id <= upTo; ++id)
            lids[static_cast<size_t>(id)].isUnlocked = true;
        gm().SetListLid(std::move(lids));
    }
    /// A seed whose first draw of 0 to 99 falls in [low, high].
    static uint32_t SeedDrawing(int low, int high) {
        // Tries seeds from 1 upwards and returns the first that fits, so a band outside 0 to 99
        // would loop without end. The promise covers one draw: seed the engine right before the
        // chest draws, with no other use of the generator between.
        for (uint32_t seed = 1;; ++seed) {
            engine::Random r(seed);
            const int draw = r.Range(0, 100);
            if (draw >= low && draw <= high) return seed;
        }
    }
};

TEST_F(ChestGame, OnlyExactlyThreeKeysOfferTheChestAfterALevel) {
    for (int32_t keys : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << keys << " keys");
        Make();
        gm().SetNumberKey(keys);
        Target({{2, 100}});
        Pass();
        EXPECT_EQ(Shown(clear().chest), keys == 3);
    }
}

TEST_F(ChestGame, ThreeKeysOpenThePopupWithEveryChestClosedAndTheFirstLockedChestLidOnOffer) {
    Extension::Show(clear().claim);  // a drawn five-fold offer gives way to the chest
    OpenChest();
    EXPECT_FALSE(Shown(clear().claim));
    EXPECT_EQ(UI::Ins->popup->OpenPopupName(), std::string("chest"));
    EXPECT_FALSE(gc().gamePlay->IsSpawningBonus()) << "the bonus timer stops under a popup";
    EXPECT_GE(chest().list.size(), 6u) << "three keys and three more always find a closed chest";
    for (ChestItem* c : chest().list) {
        EXPECT_FALSE(c->isPressed);
        EXPECT_TRUE(c->animation->IsPlaying("ChestIdle"));
    }
    EXPECT_EQ(chest().idReward, kFirstChestLid);
    EXPECT_FALSE(chest().isRewarded);
    EXPECT_EQ(chest().countGetKeys, 0);
    EXPECT_TRUE(KeysShown());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(chest().keyHolder->LitCount(), 3);
}

TEST_F(ChestGame, TheDrawPaysByTheOddsTableAndSavesTheCoinsBeforeTheyFly) {
    OpenChest();
    struct Case {
        int32_t r;
        int32_t coins;  // 0: the lid
    };
    // The coin rows are the two ends of each band: 0 to 59 pays 25, 60 to 86 pays 50, 87 to 92
    // pays 100 and 93 to 96 pays 150. The remaining three values, 97 to 99, win the lid.
    const Case cases[] = {{0, 25},   {59, 25},  {60, 50},  {86, 50}, {87, 100},
                          {92, 100}, {93, 150}, {96, 150}, {97, 0},  {99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        chest().OnShow();  // a new opening: the lid may be paid again
        UnlockChestLids(kFirstChestLid - 1);
        chest().GetReward();
        const int32_t before = gm().Coins();
        item(0).PayReward(c.r);
        if (c.coins == 0) {
            EXPECT_EQ(item(0).lid(), kFirstChestLid);
            EXPECT_EQ(gm().Coins(), before);
            // Give the lid back, so the next lid case finds it on offer again.
            std::vector<LidDataItem> lids = gm().ListLid();
            lids[kFirstChestLid].isUnlocked = false;
            gm().SetListLid(std::move(lids));
            continue;
        }
        EXPECT_EQ(item(0)._value, c.coins);
        EXPECT_EQ(item(0).lid(), -1);
        EXPECT_EQ(gm().Coins(), before + c.coins) << "saved at once";
        EXPECT_EQ(item(0).coinRewardTxt->text(), "+ " + std::to_string(c.coins));
        EXPECT_EQ(item(0).rewardImage->sprite(), item(0).coinReward);
        // The loop itself advances no time, so the coins are still in flight. From the second row
        // on, before includes the earlier payments: the counter has to have caught up with those
        // and lack just the newest one.
        EXPECT_EQ(GameController::Ins->coinsHolder->shown(), before) << "counted on arrival";
    }
    // The eight coin rows add 650 to the saved coins, and the counter must end on that same total.
    Seconds(2.6f);  // 0.7 s to the flight, then the count-up
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), gm().Coins());
}

TEST_F(ChestGame, OneLidPerOpeningAndCoinsOnceEveryChestLidIsTaken) {
    OpenChest();
    // 98 lies in the lid band, so the lid on offer is paid, and isRewarded marks this opening as
    // having given its lid.
    item(0).PayReward(98);
    EXPECT_TRUE(chest().isRewarded);
    EXPECT_EQ(item(0).lid(), kFirstChestLid);
    EXPECT_EQ(item(0).rewardImage->sprite(), gm().ListLid()[kFirstChestLid].lidSr);
    EXPECT_TRUE(gm().ListLid()[kFirstChestLid].isUnlocked);
    EXPECT_EQ(gm().IDLid(), kFirstChestLid) << "the cup wears it";
    EXPECT_EQ(gc().GobGroup->lidSr->art(), gm().ListLid()[kFirstChestLid].lidSr);

    const int32_t before = gm().Coins();
    item(1).PayReward(99);
    EXPECT_EQ(item(1).lid(), -1) << "a second lid draw in one opening pays coins";
    // The substitute has to beat the best ordinary band, 150 coins.
    EXPECT_GT(item(1)._value, 150);
    EXPECT_EQ(gm().Coins(), before + item(1)._value);

    // OnShow() starts another opening: the offer moves from lid 36, now owned, to 37.
    chest().OnShow();
    EXPECT_EQ(chest().idReward, kFirstChestLid + 1) << "the next opening offers the next lid";

    // With the nine chest lids owned the offer becomes -1, and the lid band pays coins instead.
    UnlockChestLids(kLastChestLid);
    chest().OnShow();
    EXPECT_EQ(chest().idReward, -1);
    for (int32_t r : {97, 98, 99}) {
        item(r - 97).PayReward(r);
        EXPECT_EQ(item(r - 97).lid(), -1);
        EXPECT_GT(item(r - 97)._value, 0);
    }
    EXPECT_FALSE(chest().isRewarded);
}

TEST_F(ChestGame, EachKeyOpensOneChestAndTheLastOneShowsTheOfferBeforeItsReward) {
    OpenChest();
    Tap("chest.item.0");
    EXPECT_TRUE(item(0).isPressed);
    EXPECT_EQ(gm().NumberKey(), 2);
    EXPECT_EQ(chest().keyHolder->LitCount(), 2);
    Tap("chest.item.0");  // already open: nothing
    EXPECT_EQ(gm().NumberKey(), 2);
    Tap("chest.item.1");
    EXPECT_FALSE(Offered());

    // The last key: the offer is up by the time the reward is drawn (a lid, for this seed).
    bool offeredAtReward = false;
    // Fires in the middle of Check(), when the lid is added, and notes what the player sees at
    // that moment. After Check() returns, both orders would look the same.
    gm().onTotalLidChanged = [&] { offeredAtReward = Offered() && !KeysShown(); };
    // The seed is set and Check() called with no frame between, unlike a tap, which runs frames
    // that might use up the chosen draw.
    engine->random().Seed(SeedDrawing(97, 99));
    item(2).Check();
    EXPECT_EQ(item(2).lid(), kFirstChestLid);
    EXPECT_TRUE(offeredAtReward);
    EXPECT_EQ(gm().NumberKey(), 0);

    // Without a key a chest only shakes and stays closed.
    Seconds(0.8f);
    // The won lid's popup is up after 0.8 s and lies over the chests, so it is closed before the
    // next chest is tried.
    Tap("unclockLid.getIt");
    const int32_t coins = gm().Coins();
    item(3).Check();
    EXPECT_FALSE(item(3).isPressed);
    EXPECT_TRUE(item(3).animation->IsPlaying("ChestNoKey"));
    EXPECT_EQ(gm().Coins(), coins);
    Seconds(1);
    EXPECT_TRUE(item(3).animation->IsPlaying("ChestIdle")) << "back to waiting";
}

// A chest's reward and the key it took are one save: a run ended between two saves would keep
// the reward and the key, and pay the chest again.
TEST_F(ChestGame, AChestsRewardAndTheKeyItTookAreSavedTogether) {
    OpenChest();
    std::vector<std::map<std::string, std::string>> saves;
    // Keeps the values of calls with landed false and skips the others, so a write reported again
    // with landed set is counted once.
    gm().onSave = [&](bool landed, const std::map<std::string, std::string>& values) {
        if (!landed) saves.push_back(values);
    };
    // The rows build on each other: the coin chest takes the keys from three to two, the lid chest
    // from two to one. Coins and lids are saved under different names, hence the reward column.
    const struct {
        int low, high;
        const char* reward;
        const char* keysLeft;
    } cases[] = {{0, 59, "Coins", "2"}, {97, 99, "List Lid", "1"}};
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        saves.clear();
        engine->random().Seed(SeedDrawing(c.low, c.high));
        item(k++).Check();
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].count(c.reward), 1u);
        EXPECT_EQ(saves[0].at("Number Key"), c.keysLeft);
    }
    // The callback refers to saves, which ends with this body while the fixture's game lives on,
    // so it is removed first.
    gm().onSave = nullptr;
}

TEST_F(ChestGame, AWatchedVideoGivesThreeKeysOnceAndTheChestsCloseThreeSecondsAfterTheLast) {
    OpenChest();
    // Keep the lid popup out of the way: this test times the close.
    UnlockChestLids(kLastChestLid);
    // The popup opened with lid 36 on offer. Now that it is owned, the reward is picked again, so
    // the chests below pay coins.
    chest().GetReward();
    for (int k = 0; k < 3; ++k) Tap("chest.item." + std::to_string(k));
    ASSERT_TRUE(Offered());

    ads().SetAnswers({.rewarded = LocalAds::RewardedAnswer::Close});
    Tap("chest.getKey");
    EXPECT_TRUE(Offered()) << "an unfinished video changes nothing";
    EXPECT_EQ(gm().NumberKey(), 0);

    ads().SetAnswers({.rewarded = LocalAds::RewardedAnswer::Earn});
    Tap("chest.getKey");
    EXPECT_EQ(gm().NumberKey(), 3);
    EXPECT_EQ(chest().countGetKeys, 1);
    EXPECT_TRUE(KeysShown());
    EXPECT_FALSE(Offered());
    EXPECT_EQ(chest().keyHolder->LitCount(), 3);

    // The three new keys open three more chests. countGetKeys is 1 by now, so running out again
    // starts the close instead of a second offer.
    for (int k = 3; k < 6; ++k) item(k).Check();
    EXPECT_FALSE(Offered()) << "no second video in one opening";
    EXPECT_FALSE(KeysShown());
    EXPECT_TRUE(Extension::IsShown(chest().leavingNote)) << "the player is told what comes";
    // This wait and the 0.5 s below put the close between 2.9 and 3.4 s after the last key.
    Seconds(2.9f);
    EXPECT_TRUE(Shown(&chest()));
    EXPECT_EQ(gm().Level(), 1);
    Seconds(0.5f);
    EXPECT_FALSE(Shown(&chest()));
    EXPECT_FALSE(Shown(UI::Ins->popup));
    EXPECT_EQ(gm().Level(), 2) << "the level clear screen led on";
    EXPECT_FALSE(Shown(&clear()));
    EXPECT_EQ(UI::Ins->gamePlay->main->keyHolder->LitCount(), 0);
}

TEST_F(ChestGame, TheCloseButtonLeadsOnAtAnyTimeAndTheHudShowsTheKeysLeft) {
    OpenChest();
    Tap("chest.item.4");
    const int32_t keys = gm().NumberKey();
    Tap("chest.close");
    EXPECT_FALSE(Shown(&chest()));
    EXPECT_FALSE(Shown(UI::Ins->popup));
    EXPECT_EQ(gm().Level(), 2);
    EXPECT_EQ(UI::Ins->gamePlay->main->keyHolder->LitCount(), keys);
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), gm().Coins());
}

TEST_F(ChestGame, CoinsStillFlyingWhenTheChestsCloseGoUnderTheCoverWithoutComingBack) {
    OpenChest();
    UnlockChestLids(kLastChestLid);
    chest().GetReward();
    Tap("chest.item.0");
    // The coins leave their chest 0.7 s after the payment, so at 0.8 s they are flying.
    Seconds(0.8f);
    const engine::Node& coin = *GameController::Ins->coinsHolder->coin;
    ASSERT_GT(Poolers::ins->Count(coin), 0) << "the chest's coins are on their way";
    Tap("chest.close");  // and the cover's fade
    // Checked here and again after 1.5 s, because a flight still running could put new coins on
    // the screen later.
    EXPECT_EQ(Poolers::ins->Count(coin), 0);
    Seconds(1.5f);
    EXPECT_EQ(Poolers::ins->Count(coin), 0);
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), gm().Coins());
}

TEST_F(ChestGame, AWonLidIsAnnouncedOverTheChestsWhichStayOpenBeneath) {
    OpenChest();
    item(0).PayReward(97);
    Seconds(0.6f);
    EXPECT_FALSE(Shown(&lidPopup()));
    Seconds(0.2f);
    ASSERT_TRUE(Shown(&lidPopup()));
    EXPECT_EQ(lidPopup().shownLid(), kFirstChestLid);
    EXPECT_EQ(lidPopup().lidImg->sprite(), gm().ListLid()[kFirstChestLid].lidSr);
    EXPECT_EQ(lidPopup().lidImg->nativeSize().x, 400);
    EXPECT_EQ(UI::Ins->popup->OpenPopupName(), std::string("unclockLid"));

    // Closing the lid popup uncovers the chests: the popup layer stays shown, the bonus timer
    // stays stopped and the level does not move on.
    Tap("unclockLid.getIt");
    EXPECT_FALSE(Shown(&lidPopup()));
    EXPECT_TRUE(Shown(&chest()));
    EXPECT_TRUE(Shown(UI::Ins->popup));
    EXPECT_FALSE(gc().gamePlay->IsSpawningBonus());
    EXPECT_EQ(gm().Level(), 1);
}

TEST_F(ChestGame, TheAutomaticCloseWaitsForALidWonByTheLastChest) {
    OpenChest();
    chest().countGetKeys = 1;  // the video was watched: the last key ends the opening
    gm().SetNumberKey(1);
    engine->random().Seed(SeedDrawing(97, 99));
    item(0).Check();
    // Longer than the three second close, which has to be held back as long as the lid popup is
    // open.
    Seconds(4);
    EXPECT_TRUE(Shown(&lidPopup()));
    EXPECT_TRUE(Shown(&chest())) << "not while the lid is being shown";
    Tap("unclockLid.getIt");
    // The held close follows within 0.3 s of the tap, without another three second wait.
    Seconds(0.3f);
    EXPECT_FALSE(Shown(&chest()));
    EXPECT_EQ(gm().Level(), 2);
}

}  // namespace
}  // namespace results_test
