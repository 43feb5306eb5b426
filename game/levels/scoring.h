#pragma once
#include <cstdint>
#include <vector>

#include "game/levels/item.h"
#include "game/state/content_tables.h"

/// Turns the counts of a scanned drink into percents, one point from 0 to 100 and a pass flag.
/// Plain class, no scene: the level data component owns one and forwards to it.
///
/// All arithmetic is single-precision and truncates toward zero where it becomes an integer, so
/// a few counts lose a point (53 of 100 gives 52). That is intended: keep the float steps.
class Scoring {
public:
    /// Amounts that make 100 percent, per measurement kind.
    int32_t _maxWater = 70;    // liquid particles of one colour (slots 0 to 2)
    int32_t _maxIce = 45;      // slot 9
    int32_t _maxRond = 120;    // pearls, slots 3 to 6
    int32_t _maxJelly = 85;    // slots 7 and 8
    int32_t _maxCheese = 100;  // cheese, caramel, pudding, slots 10 to 12
    /// Point of the last CheckPoint.
    int32_t totalPercent = 0;

    /// The maximum that turns a count at `position` into a percent.
    int32_t MaxFor(int position) const;
    /// currentPercent of all 13 slots from their currentCount, used or not.
    void GetPercent(std::vector<Item>& listItem) const;
    /// Scores the used slots (setting their acceptance flags), stores the point in
    /// totalPercent and returns whether the drink passes: point above 74 and every used slot
    /// accepted. Rank selection is the caller's next step (GetRank).
    bool CheckPoint(std::vector<Item>& listItem);
    /// Scales every maximum by `factor`, truncating toward zero.
    void GetMax(float factor);

    /// The rank row for a scored drink, from rows in ascending `point`: the first row when
    /// failed, the last row for exactly 100, else the row whose range holds the point. When no
    /// range holds it, `current` is returned unchanged.
    static const RankDataItem* GetRank(int32_t point, bool check,
                                       const std::vector<RankDataItem>& rankDatas,
                                       const RankDataItem* current);
};
