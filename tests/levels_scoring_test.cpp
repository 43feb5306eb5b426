/*
 * Checks the path from particle counts to a rank. GetPercent turns each slot's count into a
 * percent of its maximum, CheckPoint compares the percents with the targets, sets the slots' flags
 * and leaves the total in totalPercent, and GetRank picks a row from the total and the verdict. A
 * count therefore has to go through GetPercent before CheckPoint; some tests set the percent
 * directly to skip that step. The helpers build recipes, counts and rank tables.
 */
#include <gtest/gtest.h>

#include "game/levels/scoring.h"

namespace {

/// A recipe: slot position and target percent of each used slot.
std::vector<Item> Recipe(std::initializer_list<std::pair<int, int>> targets) {
    auto list = NewItemList();
    for (auto [p, t] : targets) {
        list[p].targetPercent = t;
        list[p].isUsed = true;
    }
    return list;
}

// Sets raw counts only; the percents stay as they were until GetPercent runs.
void Count(std::vector<Item>& list, std::initializer_list<std::pair<int, int>> counts) {
    for (auto [p, n] : counts) list[p].currentCount = n;
}

/// The smallest count that measures `percent` at `position`.
int CountFor(const Scoring& s, int position, int percent) {
    // The loop has no upper limit. It ends because a large enough count measures 100, so a percent
    // above 100 must not be asked for.
    for (int n = 0;; ++n) {
        auto list = NewItemList();
        list[position].currentCount = n;
        s.GetPercent(list);
        if (list[position].currentPercent >= percent) return n;
    }
}

/// Rank rows with these thresholds; the first is the failing rank.
std::vector<RankDataItem> Ranks(std::initializer_list<int> points) {
    // The thresholds are expected in rising order, and a row's id is its index.
    std::vector<RankDataItem> rows;
    for (int p : points) {
        RankDataItem row;
        row.id = int(rows.size());
        row.type = rows.empty() ? "C" : "R" + std::to_string(p);
        row.point = p;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// 69 of 70 is 98.57 and is cut to 98, and 500 of 70 is held at 100. In slot 10, 53 of 100 comes
// out just under 53 as a float and is cut to 52.
TEST(Scoring, PercentOfACountIsAFloatQuotientTruncated) {
    struct Case {
        int position, count, percent;
    };
    const Case cases[] = {
        {0, 21, 30},    {1, 49, 70},  {2, 69, 98},   {0, 70, 100}, {0, 500, 100},
        {0, 0, 0},      {10, 53, 52}, {11, 59, 58},  // single precision loses a point here
        {12, 100, 100}, {3, 24, 20},  {6, 120, 100}, {7, 17, 20},  {9, 9, 20},
    };
    Scoring s;
    for (const Case& c : cases) {
        auto list = NewItemList();
        list[c.position].currentCount = c.count;
        s.GetPercent(list);
        EXPECT_EQ(list[c.position].currentPercent, c.percent)
            << "slot " << c.position << " count " << c.count;
    }
}

// The counts measure 20 / 70 = 28, 36 / 70 = 51 and 24 / 120 = 20. Blue is 6 over its 45, which is
// within the tolerance and costs nothing.
TEST(Scoring, WorkedExamplePassesWith93) {
    Scoring s;
    auto list = Recipe({{0, 35}, {2, 45}, {4, 20}});
    Count(list, {{0, 20}, {2, 36}, {4, 24}});
    s.GetPercent(list);
    EXPECT_EQ(list[0].currentPercent, 28);
    EXPECT_EQ(list[2].currentPercent, 51);
    EXPECT_EQ(list[4].currentPercent, 20);
    EXPECT_TRUE(s.CheckPoint(list));
    EXPECT_EQ(s.totalPercent, 93);
    EXPECT_TRUE(list[0].isAccepted && list[2].isAccepted && list[4].isAccepted);
    EXPECT_TRUE(list[4].isSATAccept);
}

// Now blue measures 52 / 70 = 74, which is 29 over its target and past the tolerance of 20, so the
// slot is refused and the drink fails.
TEST(Scoring, WorkedExampleWithTooMuchBlueFailsWith66) {
    Scoring s;
    auto list = Recipe({{0, 35}, {2, 45}, {4, 20}});
    Count(list, {{0, 20}, {2, 52}, {4, 24}});
    s.GetPercent(list);
    EXPECT_EQ(list[2].currentPercent, 74);
    EXPECT_FALSE(s.CheckPoint(list));
    EXPECT_EQ(s.totalPercent, 66);
    EXPECT_FALSE(list[2].isAccepted);
}

TEST(Scoring, PerfectDrinkScores100InEveryGroupCase) {
    auto perfect = [](std::initializer_list<std::pair<int, int>> targets) {
        Scoring s;
        auto list = Recipe(targets);
        // Some targets cannot be measured exactly (39 of 70 particles lies between two counts);
        // a point or two over still earns the whole target.
        for (auto [p, t] : targets) list[p].currentCount = CountFor(s, p, t);
        s.GetPercent(list);
        bool passed = s.CheckPoint(list);
        return std::make_pair(passed, s.totalPercent);
    };
    EXPECT_EQ(perfect({{1, 100}}), std::make_pair(true, 100));                    // liquids only
    EXPECT_EQ(perfect({{0, 50}, {2, 30}, {10, 20}}), std::make_pair(true, 100));  // toppings
    EXPECT_EQ(perfect({{1, 80}, {5, 10}, {8, 10}}), std::make_pair(true, 100));   // seeds
    EXPECT_EQ(perfect({{0, 41}, {1, 39}, {3, 5}, {6, 5}, {9, 5}, {12, 5}}),
              std::make_pair(true, 100));  // both, two of each
}

TEST(Scoring, OneColourAt53Scores52) {
    Scoring s;
    auto list = Recipe({{0, 100}});
    // CheckPoint works from the percent, so no count is needed. The total comes out one below the
    // 53 set here.
    list[0].currentPercent = 53;  // as if measured
    EXPECT_FALSE(s.CheckPoint(list));
    EXPECT_EQ(s.totalPercent, 52);
}

// The total and the verdict are separate: one refused slot fails the drink whatever the points.
// The total is also no plain sum, as 14 + 45 + 20 would be 79.
TEST(Scoring, HighPointFailsWhenASlotIsRefused) {
    Scoring s;
    auto list = Recipe({{0, 35}, {2, 45}, {4, 20}});
    list[0].currentPercent = 14;  // 21 under
    list[2].currentPercent = 45;
    list[4].currentPercent = 20;
    EXPECT_FALSE(s.CheckPoint(list));
    EXPECT_EQ(s.totalPercent, 80);
}

// Slots 1, 5 and 11 have drink in them but no target. Their flags keep the true they got when the
// list was made, and the total stays at 100.
TEST(Scoring, UnusedSlotsGetAPercentButNeitherScoreNorFlags) {
    Scoring s;
    auto list = Recipe({{0, 100}});
    Count(list, {{0, 70}, {1, 70}, {5, 120}, {11, 3}});
    s.GetPercent(list);
    EXPECT_EQ(list[1].currentPercent, 100);
    EXPECT_EQ(list[5].currentPercent, 100);
    EXPECT_TRUE(s.CheckPoint(list));
    EXPECT_EQ(s.totalPercent, 100);
    for (int p : {1, 5, 11}) EXPECT_TRUE(list[p].isAccepted && list[p].isSATAccept) << p;
}

TEST(Scoring, EveryUsedSlotIsCheckedEvenAfterAnEarlierRefusal) {
    // The check screen shows each slot's own tick, so a refused red must not hide blue's.
    Scoring s;
    auto list = Recipe({{0, 50}, {2, 50}});
    list[0].currentPercent = 0;
    list[2].currentPercent = 90;
    // The returned verdict is ignored, as only the flags matter here. Red is 50 under and blue 40
    // over, so both must be refused.
    s.CheckPoint(list);
    EXPECT_FALSE(list[0].isAccepted);
    EXPECT_FALSE(list[2].isAccepted);
}

// Each maximum is scaled and cut to a whole number: half of 45 ice is 22.5 and gives 22, and half
// of 85 jellies gives 42.
TEST(Scoring, GetMaxScalesAndTruncates) {
    Scoring s;
    s.GetMax(0.5f);
    EXPECT_EQ(s._maxWater, 35);
    EXPECT_EQ(s._maxIce, 22);
    EXPECT_EQ(s._maxRond, 60);
    EXPECT_EQ(s._maxJelly, 42);
    EXPECT_EQ(s._maxCheese, 50);
}

// A pass takes the last row whose threshold is not above the points, so 84 stays in the row of 75
// and 85 moves up. The comparison is by address, so the result must point into rows.
TEST(Scoring, RankSelection) {
    const auto rows = Ranks({0, 75, 85, 95, 100});
    const RankDataItem* previous = &rows[2];
    struct Case {
        int point;
        bool passed;
        int row;
    };
    const Case cases[] = {
        {93, false, 0}, {100, false, 0}, {0, false, 0},  // a fail is always the first row
        {100, true, 4}, {75, true, 1},   {84, true, 1}, {85, true, 2},
        {94, true, 2},  {95, true, 3},   {99, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scoring::GetRank(c.point, c.passed, rows, previous), &rows[c.row])
            << c.point << (c.passed ? " passed" : " failed");
}

// 77 lies below the lowest threshold, so no row fits. The previous rank is handed back as it is,
// even when it is null.
TEST(Scoring, RankGapKeepsThePreviousRank) {
    const auto gappy = Ranks({80, 90, 95, 100});  // nothing below 80
    const RankDataItem* previous = &gappy[2];
    EXPECT_EQ(Scoring::GetRank(77, true, gappy, previous), previous);
    EXPECT_EQ(Scoring::GetRank(77, true, gappy, nullptr), nullptr);
}
