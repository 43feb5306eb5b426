/*
 * Checks RecipeProblem from both sides: it answers a sound recipe with empty text and a bad one
 * with text that is not empty. One test feeds it recipes that DrawRecipe makes from the loaded
 * game tables; the other starts from a single hand-built sound recipe and damages a fresh copy of
 * it for each case.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/levels/recipe_draw.h"
#include "game/state/content_loader.h"
#include "game/state/recipe_check.h"

namespace {

TEST(RecipeCheck, EveryDrawnRecipeOfTheShippedTablesPasses) {
    const GameContent content = LoadGameContent(GameContentDir());
    // The fixed seed makes a failure repeatable. One generator serves all the types, so a draw
    // also depends on the draws before it.
    engine::Random random(7);
    for (const TypeLevelDataItem& type : content.typeLevelData.typeLevels) {
        LevelData only;
        // All five entries name the same level type, so it does not matter which of them a draw
        // uses.
        for (int r = 0; r < 5; ++r) only.levelDatas.push_back({r, {type.id}});
        for (int draw = 0; draw < 40; ++draw) {
            std::vector<Item> recipe = NewItemList();
            DrawRecipe(30 + draw, only, content.typeLevelData, random, recipe);
            ASSERT_EQ(RecipeProblem(recipe), "") << "level type " << type.id;
        }
    }
}

TEST(RecipeCheck, RecipesNoDrawMakesAreRefused) {
    auto drawn = [] {  // red 60, yellow 20, white pearl 10, ice 10
        std::vector<Item> r = NewItemList();
        for (auto [slot, percent] : {std::pair{0, 60}, {1, 20}, {3, 10}, {9, 10}}) {
            r[slot].targetPercent = percent;
            r[slot].isUsed = true;
        }
        return r;
    };
    // The undamaged recipe has to pass first, or the refusals below would say nothing about the
    // damage.
    ASSERT_EQ(RecipeProblem(drawn()), "");
    struct Case {
        const char* what;
        void (*damage)(std::vector<Item>&);
    };
    const Case cases[] = {
        {"a target of 1000", [](std::vector<Item>& r) { r[0].targetPercent = 1000; }},
        {"a negative target", [](std::vector<Item>& r) { r[0].targetPercent = -60; }},
        {"every slot at 100",
         [](std::vector<Item>& r) {
             for (Item& i : r) i.targetPercent = 100, i.isUsed = true;
         }},
        {"targets that do not sum", [](std::vector<Item>& r) { r[1].targetPercent = 25; }},
        {"a used slot without a target", [](std::vector<Item>& r) { r[2].isUsed = true; }},
        {"a target on an unused slot", [](std::vector<Item>& r) { r[3].isUsed = false; }},
        {"no liquid",
         [](std::vector<Item>& r) {
             // Assigning Item{} wipes the ids too, so they are put back; slot n carries id n + 1.
             r[0] = r[1] = Item{};
             r[0].id = 1, r[1].id = 2;
         }},
        {"three seeds",
         [](std::vector<Item>& r) {
             // 3 + 3 + 4 replaces the 10 that slot 3 held, so the targets still sum to 100 and the
             // count of seeds is what gets refused.
             r[3].targetPercent = r[4].targetPercent = 3, r[5].targetPercent = 4;
             r[4].isUsed = r[5].isUsed = true;
         }},
        {"a count near 2^31", [](std::vector<Item>& r) { r[5].currentCount = INT32_MAX; }},
        {"a measured percent over 100", [](std::vector<Item>& r) { r[0].currentPercent = 101; }},
        {"slots out of order", [](std::vector<Item>& r) { std::swap(r[4], r[5]); }},
        {"an unknown kind", [](std::vector<Item>& r) { r[6].type = TypePlay(9); }},
        {"a slot short", [](std::vector<Item>& r) { r.pop_back(); }},
    };
    for (const Case& c : cases) {
        std::vector<Item> recipe = drawn();
        c.damage(recipe);
        EXPECT_NE(RecipeProblem(recipe), "") << c.what;
    }
}

}  // namespace
