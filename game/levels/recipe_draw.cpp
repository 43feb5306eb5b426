/*
 * Turns a level number into a target recipe: the level picks a table row, the row offers types to
 * draw from, and the type says how many liquids, seeds and toppings get a share. The shares are
 * worked out first, then Place drops them into random slots. All randomness comes from the
 * caller's generator, so adding, removing or reordering a draw changes the recipes that follow.
 * Every throw comes before listItem is touched, so a refused level leaves the list as it was.
 */
#include "game/levels/recipe_draw.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/random.h"

namespace {

// The first four levels teach one thing each: one colour; two colours; a seed; everything.
constexpr std::array<int32_t, 4> kIntroTypes = {1, 6, 9, 14};

/// Gives `count` distinct free slots of [first, end) the percents in order.
void Place(std::vector<Item>& list, engine::Random& random, int count, int first, int end,
           const std::array<int32_t, 2>& percents) {
    // A nonzero targetPercent marks a slot as taken, so the range must still have a free slot or
    // the redraw loop would not end. `count` may be 2 at most, the size of `percents`.
    for (int i = 0; i < count; ++i) {
        int p = random.Range(first, end);
        while (list[p].targetPercent != 0) p = random.Range(first, end);
        list[p].targetPercent = percents[i];
        list[p].isUsed = true;
    }
}

}  // namespace

int LevelRow(int32_t level) {
    if (level < 0) return 0;
    // Levels past the table's guaranteed rows stay on the last one: with 25 levels per row, 24
    // gives row 0, 25 gives row 1 and 130 gives row 4.
    if (level >= ContentLimits::ROW_LEVELS * ContentLimits::MIN_LEVEL_ROWS)
        return ContentLimits::MIN_LEVEL_ROWS - 1;
    return level / ContentLimits::ROW_LEVELS;
}

const TypeLevelDataItem* FindTypeLevel(const TypeLevelData& table, int32_t id) {
    for (auto& t : table.typeLevels)
        if (t.id == id) return &t;
    return nullptr;
}

int32_t DrawRecipe(int32_t level, const LevelData& levelData, const TypeLevelData& typeLevelData,
                   engine::Random& random, std::vector<Item>& listItem) {
    const int row = LevelRow(level);
    if (row >= int(levelData.levelDatas.size()) || levelData.levelDatas[row].listTypeLevel.empty())
        throw std::logic_error("level table has no usable row " + std::to_string(row));
    const auto& types = levelData.levelDatas[row].listTypeLevel;
    int32_t typeId = types[random.Range(0, int(types.size()))];
    // The pick above is made for the intro levels too, so the random sequence stays the same.
    if (level >= 1 && level <= 4) typeId = kIntroTypes[level - 1];

    const TypeLevelDataItem* type = FindTypeLevel(typeLevelData, typeId);
    if (!type) throw std::logic_error("no level type with id " + std::to_string(typeId));
    const int C = type->numberColor, S = type->numberSeed, T = type->numberTopping;
    if (C < 0 || C > 2 || S < 0 || S > 2 || T < 0 || T > 2)
        throw std::logic_error("level type " + std::to_string(typeId) + " asks for more than two");

    if (listItem.size() != size_t(ItemSlot::COUNT)) listItem = NewItemList();
    for (auto& item : listItem) item.Refresh();

    std::array<int32_t, 2> liquids{0, 0}, seeds{0, 0}, toppings{0, 0};
    if (S == 0 && T == 0) {
        if (C == 2) {
            // Range leaves out its upper end, as the index draw above relies on: the first colour
            // gets 20 to 59 and the second 41 to 80.
            int a = random.Range(20, 60);
            liquids = {a, 100 - a};
        } else {
            liquids = {100, 0};
        }
    } else {
        if (C == 2) {
            int a = random.Range(20, 60);
            liquids = {a, 80 - a};
        } else {
            liquids = {80, 0};
        }
    }

    if (S > 0 && T > 0) {
        // One seed gives {10, 0}, two give {5, 5}; the toppings split their 10 the same way.
        seeds = {10 / S, 10 - 10 / S};
        toppings = {10 / T, 10 - 10 / T};
    } else if (S == 0) {
        // Drawn even with no toppings, as the sequence of draws is part of the level.
        if (T == 1) {
            toppings = {20, 0};
        } else {
            int b = random.Range(5, 15);
            toppings = {b, 20 - b};
        }
    } else {
        if (S == 1) {
            seeds = {20, 0};
        } else {
            int b = random.Range(5, 15);
            seeds = {b, 20 - b};
        }
    }

    Place(listItem, random, C, ItemSlot::LIQUID_FIRST, ItemSlot::LIQUID_END, liquids);
    Place(listItem, random, S, ItemSlot::SEED_FIRST, ItemSlot::SEED_END, seeds);
    Place(listItem, random, T, ItemSlot::TOPPING_FIRST, ItemSlot::TOPPING_END, toppings);
    return typeId;
}
