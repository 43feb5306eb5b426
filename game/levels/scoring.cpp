/*
 * Scores a drink in steps: GetPercent turns the slot counts into percents, CheckPoint weighs the
 * used slots into one point and a pass flag, and GetRank maps both to a rank row. CheckPoint works
 * on the percents stored in the items, so GetPercent has to run first. The maxima are shared
 * state: GetMax rescales them in place, which changes the percents computed afterwards.
 */
#include "game/levels/scoring.h"

// Every product and sum here must be rounded to float on its own, as the tuning assumes; a fused
// multiply-add would keep extra precision and move truncation edges on processors that have one.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// The tests run in ascending slot order, so each one relies on the earlier ones having failed;
// slots after the ice fall through to _maxCheese.
int32_t Scoring::MaxFor(int position) const {
    if (position < ItemSlot::LIQUID_END) return _maxWater;
    if (position < ItemSlot::JELLY_FIRST) return _maxRond;
    if (position < ItemSlot::SEED_END) return _maxJelly;
    if (position == ItemSlot::ICE) return _maxIce;
    return _maxCheese;
}

void Scoring::GetPercent(std::vector<Item>& listItem) const {
    for (int p = 0; p < ItemSlot::COUNT && p < int(listItem.size()); ++p) {
        float q = static_cast<float>(listItem[p].currentCount) / static_cast<float>(MaxFor(p));
        // Extra pieces earn nothing: 90 pieces against a maximum of 75 still count as 100 percent.
        if (q > 1.0f) q = 1.0f;
        float percent = q * 100.0f;
        listItem[p].currentPercent = static_cast<int32_t>(percent);
    }
}

bool Scoring::CheckPoint(std::vector<Item>& listItem) {
    bool accepted = true;
    float water = 0, seed = 0, topping = 0;
    int seedCount = 0, toppingCount = 0;
    const int n = int(listItem.size());

    for (int p = ItemSlot::LIQUID_FIRST; p < ItemSlot::LIQUID_END && p < n; ++p) {
        Item& item = listItem[p];
        if (!item.isUsed) continue;
        // The check stands before && so that it runs for every used liquid, even after another one
        // has failed.
        accepted = item.CheckPercentWater() && accepted;
        water += item.GetPercent();
    }
    for (int p = ItemSlot::SEED_FIRST; p < ItemSlot::SEED_END && p < n; ++p) {
        Item& item = listItem[p];
        if (!item.isUsed) continue;
        bool pass = item.CheckAcceptSAT();
        item.CheckPercentSAT();
        accepted = accepted && pass;
        ++seedCount;
        seed += item.GetPercent();
    }
    for (int p = ItemSlot::TOPPING_FIRST; p < ItemSlot::TOPPING_END && p < n; ++p) {
        Item& item = listItem[p];
        if (!item.isUsed) continue;
        bool pass = item.CheckAcceptSAT();
        item.CheckPercentSAT();
        accepted = accepted && pass;
        ++toppingCount;
        topping += item.GetPercent();
    }

    // The divisors are the totals the recipe draw gives each group, so a perfect drink is 100.
    float waterTerm = 0, seedTerm = 0, toppingTerm = 0;
    if (seedCount == 0 && toppingCount == 0) {
        waterTerm = 100.0f * (water / 100.0f);
    } else if (seedCount == 0) {
        waterTerm = 75.0f * (water / 80.0f);
        toppingTerm = 25.0f * (topping / 20.0f);
    } else if (toppingCount == 0) {
        waterTerm = 75.0f * (water / 80.0f);
        seedTerm = 25.0f * (seed / 20.0f);
    } else {
        // A perfect mix of 80 liquid, 10 seed and 10 topping gives 75 + 10 + 15 = 100; with only 5
        // percent of seeds it gives 95.
        waterTerm = 75.0f * (water / 80.0f);
        seedTerm = 10.0f * (seed / 10.0f);
        toppingTerm = 15.0f * (topping / 10.0f);
    }
    // Float addition rounds at each step, so regrouping this sum could move the truncated point.
    float point = toppingTerm + (seedTerm + waterTerm);
    totalPercent = static_cast<int32_t>(point);
    return totalPercent > 74 && accepted;
}

// Repeated calls compound and truncation is not undone: 45 scaled by 0.5 becomes 22, and scaling
// that by 2 gives 44.
void Scoring::GetMax(float factor) {
    _maxWater = static_cast<int32_t>(static_cast<float>(_maxWater) * factor);
    _maxIce = static_cast<int32_t>(static_cast<float>(_maxIce) * factor);
    _maxRond = static_cast<int32_t>(static_cast<float>(_maxRond) * factor);
    _maxJelly = static_cast<int32_t>(static_cast<float>(_maxJelly) * factor);
    _maxCheese = static_cast<int32_t>(static_cast<float>(_maxCheese) * factor);
}

const RankDataItem* Scoring::GetRank(int32_t point, bool check,
                                     const std::vector<RankDataItem>& rankDatas,
                                     const RankDataItem* current) {
    if (rankDatas.empty()) return current;
    if (!check) return &rankDatas.front();
    if (point == 100) return &rankDatas.back();
    // The last row is left to the test for 100 above. With rows at 0, 50 and 80, a point of 60
    // gets the row at 50, while 90 finds no range and keeps `current`.
    for (size_t i = 0; i + 1 < rankDatas.size(); ++i)
        if (rankDatas[i].point <= point && point < rankDatas[i + 1].point) return &rankDatas[i];
    return current;
}
