/*
 * Checks how a level number turns into a random recipe. The level picks a row, the row offers
 * level types, and the type fixes how many liquids, seeds and toppings share the 100 percent.
 * OnlyType makes the choice of type predictable, and Split sorts a drawn list into its three
 * groups. The random engines have fixed seeds, so a failing draw can be repeated.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/levels/recipe_draw.h"
#include "game/state/content_loader.h"

namespace {

// Only used slots are kept here, so a vector's size is the number of ingredients drawn in that
// group.
struct Groups {
    std::vector<int> liquids, seeds, toppings;  // target percents in slot order
};

Groups Split(const std::vector<Item>& list) {
    Groups g;
    for (int p = 0; p < 13; ++p) {
        // A slot's target and its used flag must agree: 0 means unused, and anything else means
        // used. Slots 0 to 2 are liquids, 3 to 8 seeds and 9 to 12 toppings.
        if (list[p].targetPercent == 0) {
            EXPECT_FALSE(list[p].isUsed) << "slot " << p;
            continue;
        }
        EXPECT_TRUE(list[p].isUsed) << "slot " << p;
        (p < 3 ? g.liquids : p < 9 ? g.seeds : g.toppings).push_back(list[p].targetPercent);
    }
    return g;
}

int Sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

/// A level table whose every row offers only `typeId`.
LevelData OnlyType(int typeId) {
    // There are as many rows as LevelRow can return, 0 to 4, so the type comes out the same
    // whichever row the level falls in.
    LevelData d;
    for (int r = 0; r < 5; ++r) d.levelDatas.push_back({r, {typeId}});
    return d;
}

}  // namespace

// The row is the level divided by 25, cut to a whole number and held at 4: 99 gives 3, while 125
// would give 5 and stays at 4.
TEST(RecipeDraw, LevelRowsAre25LevelsWideAndStopAtTheFifth) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},   {24, 0},  {25, 1},  {49, 1},  {50, 2},
                                         {99, 3}, {100, 4}, {124, 4}, {125, 4}, {9999, 4}};
    for (auto [level, row] : cases) EXPECT_EQ(LevelRow(level), row) << "level " << level;
}

// The table offers only type 2, which is not among the intro types, so those results cannot have
// come from it. Level 5 is the first to use the table.
TEST(RecipeDraw, FirstFourLevelsUseTheIntroTypesWhateverTheRow) {
    GameContent c = LoadGameContent(GameContentDir());
    engine::Random random(3);
    std::vector<Item> list = NewItemList();
    const int expected[] = {1, 6, 9, 14};
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(DrawRecipe(level, OnlyType(2), c.typeLevelData, random, list),
                  expected[level - 1]);
    EXPECT_EQ(DrawRecipe(5, OnlyType(2), c.typeLevelData, random, list), 2);
}

TEST(RecipeDraw, EveryLevelTypeGivesDistinctSlotsThatAddUpTo100) {
    GameContent c = LoadGameContent(GameContentDir());
    engine::Random random(11);
    std::vector<Item> list = NewItemList();
    for (const auto& type : c.typeLevelData.typeLevels) {
        // The split is random, so each type is drawn many times. Level 30 lies beyond the intro
        // levels.
        for (int draw = 0; draw < 40; ++draw) {
            int got = DrawRecipe(30, OnlyType(type.id), c.typeLevelData, random, list);
            ASSERT_EQ(got, type.id);
            Groups g = Split(list);
            SCOPED_TRACE("type " + std::to_string(type.id));
            // The sizes are ASSERTs because the checks below index v[1].
            ASSERT_EQ(int(g.liquids.size()), type.numberColor);
            ASSERT_EQ(int(g.seeds.size()), type.numberSeed);
            ASSERT_EQ(int(g.toppings.size()), type.numberTopping);
            EXPECT_EQ(Sum(g.liquids) + Sum(g.seeds) + Sum(g.toppings), 100);
            // Liquids alone take all 100. Otherwise they take 80 and the other 20 goes to seeds or
            // toppings, or 10 to each when both are present; two of a kind then get 5 each.
            const bool alone = type.numberSeed == 0 && type.numberTopping == 0;
            EXPECT_EQ(Sum(g.liquids), alone ? 100 : 80);
            if (type.numberSeed > 0 && type.numberTopping > 0) {
                EXPECT_EQ(Sum(g.seeds), 10);
                EXPECT_EQ(Sum(g.toppings), 10);
                for (int v : g.seeds) EXPECT_EQ(v, type.numberSeed == 1 ? 10 : 5);
            }
            // Two of a group: the first placed draws a in [20, 60) (liquids) or b in [5, 15)
            // (seeds or toppings alone), the second takes the rest of the share.
            auto oneIn = [](const std::vector<int>& v, int lo, int hi) {
                // Slot order does not tell which ingredient was placed first, so either may hold
                // the drawn value. Of 80, a first draw of 25 leaves 55 for the second.
                return (v[0] >= lo && v[0] < hi) || (v[1] >= lo && v[1] < hi);
            };
            if (type.numberColor == 2) {
                EXPECT_TRUE(oneIn(g.liquids, 20, 60));
            }
            if (type.numberSeed == 2 && type.numberTopping == 0) {
                EXPECT_TRUE(oneIn(g.seeds, 5, 15));
            }
            if (type.numberTopping == 2 && type.numberSeed == 0) {
                EXPECT_TRUE(oneIn(g.toppings, 5, 15));
            }
        }
    }
}

// Every slot starts out used with stale numbers, so one left untouched would appear in Split or
// keep its count of 9.
TEST(RecipeDraw, ADrawClearsThePreviousTargets) {
    GameContent c = LoadGameContent(GameContentDir());
    engine::Random random(5);
    std::vector<Item> list = NewItemList();
    for (auto& item : list) {
        item.targetPercent = 50;
        item.isUsed = true;
        item.currentCount = 9;
    }
    DrawRecipe(1, c.levelData, c.typeLevelData, random, list);
    Groups g = Split(list);
    EXPECT_EQ(g.liquids, std::vector<int>{100});
    EXPECT_TRUE(g.seeds.empty() && g.toppings.empty());
    for (auto& item : list) EXPECT_EQ(item.currentCount, 0);
}

// Two rows share id 7. The result points into the table itself, and an unknown id gives null,
// which callers have to expect.
TEST(RecipeDraw, TheFirstLevelTypeWithAnIdWins) {
    TypeLevelData types;
    types.typeLevels = {{7, 1, 0, 0, TypeLevel::Easy}, {7, 2, 2, 2, TypeLevel::Hard}};
    EXPECT_EQ(FindTypeLevel(types, 7), &types.typeLevels[0]);
    EXPECT_EQ(FindTypeLevel(types, 8), nullptr);
}
