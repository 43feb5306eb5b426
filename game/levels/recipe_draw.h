#pragma once
#include <cstdint>
#include <vector>

#include "game/levels/item.h"
#include "game/state/content_tables.h"

namespace engine {
class Random;
}

/// Row of the level table that level `level` draws from: one row per 25 levels, the last row
/// (4) from level 100 on.
int LevelRow(int32_t level);

/// First level type with this id, or null.
const TypeLevelDataItem* FindTypeLevel(const TypeLevelData& table, int32_t id);

/// Draws the target recipe of `level` into `listItem` and returns the level type id it used.
/// Every slot is refreshed first; the chosen slots get their targetPercent and isUsed. The
/// percents add up to 100: liquids alone share 100, otherwise liquids share 80 and seeds and
/// toppings the other 20. Throws std::logic_error on content the start-up check refuses (a
/// type id without a level type, or more than two of a group).
int32_t DrawRecipe(int32_t level, const LevelData& levelData, const TypeLevelData& typeLevelData,
                   engine::Random& random, std::vector<Item>& listItem);
