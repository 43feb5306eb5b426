/*
 * Decides whether a recipe could have come from a draw and words the first problem found. The slot
 * count is checked first because everything after it indexes the list; then each slot is checked
 * alone, and last the used slots are counted and summed by kind. An empty string means that every
 * check passed.
 */
#include "game/state/recipe_check.h"

namespace {

// Far above any count a scan can make, far below where sums of counts overflow.
constexpr int32_t kMaxCount = 1'000'000;

struct Group {
    int used = 0;
    int total = 0;
};

// Counts the used slots and adds up their targets from `first` up to but not including `end`.
Group Sum(const std::vector<Item>& recipe, int first, int end) {
    Group g;
    for (int p = first; p < end; ++p) {
        if (!recipe[p].isUsed) continue;
        ++g.used;
        g.total += recipe[p].targetPercent;
    }
    return g;
}

}  // namespace

std::string RecipeProblem(const std::vector<Item>& recipe) {
    if (recipe.size() != size_t(ItemSlot::COUNT))
        return "holds " + std::to_string(recipe.size()) + " slots instead of 13";
    for (int p = 0; p < ItemSlot::COUNT; ++p) {
        const Item& slot = recipe[p];
        const std::string at = "slot " + std::to_string(p + 1);
        // Ids count from 1 while positions count from 0, so position 0 must hold id 1.
        if (slot.id != p + 1) return at + " has id " + std::to_string(slot.id);
        if (int32_t(slot.type) < int32_t(TypePlay::Water) ||
            int32_t(slot.type) > int32_t(TypePlay::Cheese))
            return at + " has an unknown type " + std::to_string(int32_t(slot.type));
        if (slot.targetPercent < 0 || slot.targetPercent > 100)
            return at + " asks for " + std::to_string(slot.targetPercent) + " percent";
        // Once this holds for every slot, skipping unused slots in Sum can't hide a target.
        if (slot.isUsed != (slot.targetPercent != 0))
            return at + (slot.isUsed ? " is used without a target" : " has a target but is unused");
        if (slot.currentPercent < 0 || slot.currentPercent > 100 || slot.currentCount < 0 ||
            slot.currentCount > kMaxCount || slot.targetCount < 0 || slot.targetCount > kMaxCount)
            return at + " holds a measured amount out of range";
    }
    const Group liquids = Sum(recipe, ItemSlot::LIQUID_FIRST, ItemSlot::LIQUID_END);
    const Group seeds = Sum(recipe, ItemSlot::SEED_FIRST, ItemSlot::SEED_END);
    const Group toppings = Sum(recipe, ItemSlot::TOPPING_FIRST, ItemSlot::TOPPING_END);
    if (liquids.used < 1 || liquids.used > 2 || seeds.used > 2 || toppings.used > 2)
        return "uses " + std::to_string(liquids.used) + " liquids, " + std::to_string(seeds.used) +
               " seeds and " + std::to_string(toppings.used) + " toppings";
    const bool alone = seeds.used == 0 && toppings.used == 0;
    const bool both = seeds.used > 0 && toppings.used > 0;
    // With liquids of 50 and 30, seeds of 10 and toppings of 10 pass, but 15 and 5 do not. When
    // one kind is absent its total is 0, so the other must make up the whole 20.
    const bool sums = alone  ? liquids.total == 100
                      : both ? liquids.total == 80 && seeds.total == 10 && toppings.total == 10
                             : liquids.total == 80 && seeds.total + toppings.total == 20;
    if (!sums)
        return "has targets of " + std::to_string(liquids.total) + " (liquids), " +
               std::to_string(seeds.total) + " (seeds) and " + std::to_string(toppings.total) +
               " (toppings), which no draw makes";
    return {};
}
