// The popup protocol, the rare reward draw, the safe-area fit and the screen ratio.
#include <gtest/gtest.h>

#include <set>

#include "game/results/coins.h"
#include "game/screens/chest.h"
#include "game/screens/extension.h"
#include "game/screens/safe_area_fitter.h"
#include "game/screens/setting.h"
#include "game/screens/unclock_lid.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/pool_item.h"
#include "game/simulation/poolers.h"
#include "tests/flow_fixture.h"

namespace flow_test {
namespace {

using PopupProtocol = FlowFixture;

// Floating bonuses of the level, as the pool hands them out.
engine::Node& BonusTemplate(FlowFixture& f) {
    engine::Node& t = f.engine->scene().CreateNode("CoinBonus", f.scene->templates);
    t.AddComponent<PlainPoolItem>();
    f.gp().coinBonus = &t;
    return t;
}

TEST_F(PopupProtocol, OpeningStopsTheBonusesAndClosingShowsTheCoinsAndReArmsThem) {
    engine::Node& bonus = BonusTemplate(*this);
    Frame();
    gm().SetCoins(250);
    Poolers::ins->GetObject(bonus, {-5, 2, 0}, 0);
    // Without a copy out at this point, the zero expected after opening the popup would prove
    // nothing.
    ASSERT_EQ(Poolers::ins->Count(bonus), 1);
    gc().coinsHolder->OnHide();  // as the settings popup does while it is open

    popup().OnShow(popup().setting);
    EXPECT_TRUE(Extension::IsShown(&popup()));
    EXPECT_TRUE(Extension::IsShown(popup().setting));
    EXPECT_FALSE(gp().IsSpawningBonus());
    EXPECT_EQ(Poolers::ins->Count(bonus), 0);
    EXPECT_STREQ(popup().OpenPopupName(), "setting");

    Frames(120);  // the timer stays stopped while the popup is open
    EXPECT_EQ(gp().NumberBonus(), 0);
    EXPECT_EQ(Poolers::ins->Count(bonus), 0);

    popup().OnHide(popup().setting);
    EXPECT_FALSE(Extension::IsShown(&popup()));
    EXPECT_FALSE(Extension::IsShown(popup().setting));
    EXPECT_EQ(popup().OpenPopupName(), nullptr);
    EXPECT_TRUE(Extension::IsShown(gc().coinsHolder));
    // The total must be there at once, with no frame run since closing. Shown number and count-up
    // start both equal 250, so no count-up is left to play.
    EXPECT_EQ(gc().coinsHolder->shown(), 250);
    EXPECT_EQ(gc().coinsHolder->_oldCoin, 250);
    EXPECT_TRUE(gp().IsSpawningBonus());
    EXPECT_EQ(gp().NumberBonus(), 0);
    // Exactly 5, since no frame has passed since the timer was armed again.
    EXPECT_FLOAT_EQ(gp().timeSpawnBonus, 5);
}

TEST_F(PopupProtocol, TheRarePopupIsRefusedWhenNothingIsLeftToOffer) {
    Frame();
    // The timer is armed first, so the check after the refused popup can tell that the refusal
    // left it running.
    gp().Bonus();
    // An id of -1 stands for no reward. OnShow then leaves the layer and the popup's own node
    // hidden, while the id 3 below lets the same call open it.
    screens().idReward = -1;
    popup().OnShow(popup().unclockRareCup);
    EXPECT_FALSE(Extension::IsShown(&popup()));
    EXPECT_FALSE(popup().unclockRareCup->node().activeSelf());
    EXPECT_TRUE(gp().IsSpawningBonus());

    screens().idReward = 3;
    popup().OnShow(popup().unclockRareCup);
    EXPECT_TRUE(Extension::IsShown(popup().unclockRareCup));
    EXPECT_FALSE(gp().IsSpawningBonus());
}

TEST_F(PopupProtocol, TheLidPopupClosesOverTheChestWithoutClosingTheLayer) {
    Frame();
    popup().OnShow(popup().chest);
    // The lid popup is opened directly rather than through the popup layer, so the chest stays
    // open beneath it. OpenPopupName reports the lid while it is on top and the chest again
    // afterwards, and the bonuses stay stopped throughout because the layer never closes.
    popup().unclockLid->OnShow();  // the chest opens it over itself
    EXPECT_STREQ(popup().OpenPopupName(), "unclockLid");
    popup().unclockLid->OnHide();  // its clip hides only its own object
    EXPECT_STREQ(popup().OpenPopupName(), "chest");
    EXPECT_TRUE(Extension::IsShown(&popup()));
    EXPECT_FALSE(gp().IsSpawningBonus());
}

using RareReward = FlowFixture;

TEST_F(RareReward, DrawsOnlyLockedRareLidsAndLockedCups) {
    Frame();
    // Everything is unlocked first and only the listed positions are locked again, so each case
    // starts clean whatever the one before it locked.
    auto lockOnly = [&](std::initializer_list<int> lids, std::initializer_list<int> cups) {
        for (auto& l : gm().lidData.lidDatas) l.isUnlocked = true;
        for (auto& c : gm().cupData.cupDatas) c.isUnlocked = true;
        for (int i : lids) gm().lidData.lidDatas[static_cast<size_t>(i)].isUnlocked = false;
        for (int i : cups) gm().cupData.cupDatas[static_cast<size_t>(i)].isUnlocked = false;
    };
    // The cases index lids up to 49, so the list needs at least 50 entries.
    ASSERT_GE(gm().lidData.lidDatas.size(), 50u);

    lockOnly({}, {});
    screens().GetRandomRareCup();
    EXPECT_EQ(screens().idReward, -1);

    struct Case {
        std::initializer_list<int> lids, cups;
        std::set<int> allowed;
    };
    // Lids and cups share one id range in the result, each id being a position in its own list.
    // The cases therefore use different numbers for the two, so that an id seen tells which list
    // it came from.
    const Case cases[] = {
        {{47}, {}, {47}},      // one candidate: always that one
        {{44, 47}, {}, {47}},  // 44 is no rare lid
        {{44}, {3}, {3}},      // a locked cup of any position
        {{45, 49}, {0, 10}, {45, 49, 0, 10}},
    };
    for (const Case& c : cases) {
        lockOnly(c.lids, c.cups);
        std::set<int> seen;
        // Comparing whole sets checks both directions: nothing forbidden is drawn and nothing
        // allowed is left out. With four candidates drawn equally often, 60 draws would miss one
        // of them only about once in eight million runs.
        for (int draw = 0; draw < 60; ++draw) {
            screens().GetRandomRareCup();
            seen.insert(screens().idReward);
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST(SafeAreaFit, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    engine::Vec2 min, max;
    // Empty insets make the whole screen safe, so the anchors span 0 to 1 on both axes.
    SafeAreaFitter::Anchors(1080, 2340, {}, min, max);
    EXPECT_EQ(min, engine::Vec2(0, 0));
    EXPECT_EQ(max, engine::Vec2(1, 1));
    // A notch of 120 px at the top and a 60 px home bar at the bottom.
    SafeAreaFitter::Anchors(1080, 2400, {0, 120, 0, 60}, min, max);
    // Anchors are measured from the bottom edge, so the bottom inset sets the minimum, 60 / 2400 =
    // 0.025, and the top inset the maximum, (2400 - 120) / 2400 = 0.95.
    EXPECT_FLOAT_EQ(min.y, 60.0f / 2400);
    EXPECT_FLOAT_EQ(max.y, 2280.0f / 2400);
    EXPECT_FLOAT_EQ(max.x, 1);
}

TEST(ScreenRatio, IsTheSafeAreaAspectOverNineBySixteen) {
    EXPECT_FLOAT_EQ(GameController::ScreenRatio(1080, 1920, {}), 1);
    // 1080 / 2160 is 0.5, and 0.5 / 0.5625 gives 0.8889; a screen taller than 9:16 comes out below
    // 1. The next case has 240 pixels of insets, which reduce 2400 to the same 2160 and so to the
    // same ratio.
    EXPECT_NEAR(GameController::ScreenRatio(1080, 2160, {}), 0.8888889f, 1e-6);
    EXPECT_NEAR(GameController::ScreenRatio(1080, 2400, {0, 120, 0, 120}), 0.8888889f, 1e-6);
}

}  // namespace
}  // namespace flow_test
