/*
 * Checks how one recipe slot judges a measured percent against its target, at the values where
 * each answer changes. Slot builds a used slot from the two percents, and the table tests feed it
 * to the item's checks. Some checks return their verdict and others leave it in the slot's flags,
 * so the tests read both.
 */
#include <gtest/gtest.h>

#include "game/levels/item.h"

namespace {

// Refresh has to run first, because it zeroes the amounts and would wipe the target set here.
Item Slot(int target, int current) {
    Item item;
    item.Refresh();
    item.targetPercent = target;
    item.currentPercent = current;
    item.isUsed = true;
    return item;
}

}  // namespace

TEST(Item, RefreshClearsAmountsAndSetsBothFlagsButKeepsIdAndType) {
    // The amounts and flags start away from their refreshed values, so a field that Refresh
    // skipped would show.
    Item item{7, TypePlay::Jelly, 5, 6, 7, 8, true, false, false};
    item.Refresh();
    EXPECT_EQ(item, (Item{7, TypePlay::Jelly, 0, 0, 0, 0, false, true, true}));
}

TEST(Item, NewListHasThirteenRefreshedSlotsNumberedFromOne) {
    auto list = NewItemList();
    ASSERT_EQ(list.size(), 13u);
    for (int p = 0; p < 13; ++p) {
        EXPECT_EQ(list[p].id, p + 1);
        EXPECT_TRUE(list[p].isAccepted && list[p].isSATAccept && !list[p].isUsed);
    }
}

// Up to 20 over earns the full target. At 56 of 35 the excess is 21, leaving 35 - 21 = 14; at 71
// it is 36, and the result stops at 0.
TEST(Item, MatchedPercentEarnsUpToTwentyOverThenLosesTheExcess) {
    struct Case {
        int target, current;
        float matched;
    };
    const Case cases[] = {
        {35, 28, 28}, {35, 35, 35}, {35, 55, 35}, {35, 56, 14},  // the step at the tolerance edge
        {35, 70, 0},  {35, 71, 0},  {35, 0, 0},   {35, 14, 14},  // far under earns what is there
        {45, 66, 24}, {20, 41, 0},  {10, 30, 10}, {100, 53, 53},
    };
    for (const Case& c : cases) {
        Item item = Slot(c.target, c.current);
        float got = item.GetPercent();
        EXPECT_EQ(got, c.matched) << "t=" << c.target << " c=" << c.current;
    }
}

// Both conditions matter: 9 of 20 is only 11 off but below ten, while 14 of 35 is above ten but 21
// off.
TEST(Item, LiquidAcceptanceNeedsTenPercentAndTwentyPoints) {
    struct Case {
        int target, current;
        bool accepted;
    };
    const Case cases[] = {
        {20, 9, false},  {20, 10, true},  {20, 40, true}, {20, 41, false},
        {45, 66, false}, {35, 14, false}, {35, 15, true},
    };
    for (const Case& c : cases) {
        Item item = Slot(c.target, c.current);
        EXPECT_EQ(item.CheckPercentWater(), c.accepted) << "t=" << c.target << " c=" << c.current;
        EXPECT_EQ(item.isAccepted, c.accepted);
    }
}

// The pass needs at least half the target, in integers, and at most 20 over. The tick also refuses
// 16 of 10, which passes.
TEST(Item, SeedAndToppingTickIsStricterThanThePassFlag) {
    struct Case {
        int target, current;
        bool tick, pass;
    };
    const Case cases[] = {
        {10, 5, true, true},    {10, 4, false, false}, {10, 16, false, true},
        {5, 2, false, true},     // tick needs more than 2; 5 / 2 = 2 for the pass
        {15, 36, false, false},  // 21 over
        {15, 35, false, true},  {20, 9, false, false}, {20, 10, false, true},
        {10, 15, true, true},
    };
    for (const Case& c : cases) {
        Item item = Slot(c.target, c.current);
        EXPECT_EQ(item.CheckAcceptSAT(), c.pass) << "t=" << c.target << " c=" << c.current;
        item.CheckPercentSAT();
        EXPECT_EQ(item.isAccepted, c.tick) << "t=" << c.target << " c=" << c.current;
        EXPECT_EQ(item.isSATAccept, c.pass);
    }
}
