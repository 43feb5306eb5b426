// The liquid's scene settings: the shipped file reads, and a value the liquid cannot run with is
// refused naming its key instead of crashing the scene build (a drop store of -1, a field step
// of 0, a whole number given as 1e300).
#include "game/simulation/liquid/liquid_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/state/content_loader.h"

namespace {

// The shipped numbers are written out, so changing the scene's store size or body scale means
// changing them here too. The defaults are compared with a freshly made LiquidSettings instead, so
// they can change without touching this test.
TEST(LiquidSettings, TheShippedSceneReadsAndMissingKeysKeepTheDefaults) {
    const LiquidSettings shipped = LoadLiquidSettings(GameContentDir());
    EXPECT_EQ(shipped.storeSize, 400);
    EXPECT_FLOAT_EQ(shipped.bodyScale, 0.8f);
    const LiquidSettings empty = ParseLiquidSettings("{}");
    EXPECT_EQ(empty.storeSize, LiquidSettings{}.storeSize);
    EXPECT_EQ(empty.fieldStep, LiquidSettings{}.fieldStep);
}

TEST(LiquidSettings, AValueTheLiquidCannotRunWithIsRefusedNamingItsKey) {
    struct Case {
        const char* text;
        const char* names;
    };
    // Each text holds one bad value, and names is a piece of the message it must produce. 1e39 is
    // an ordinary double but lies beyond the largest float, about 3.4e38. The last row has an
    // array at the root, so there is no key to name and only the wording is checked.
    const Case cases[] = {
        {R"({"liquid": {"storeSize": -1}})", "\"liquid.storeSize\" must be a whole number"},
        {R"({"liquid": {"storeSize": 1e300}})", "\"liquid.storeSize\""},
        {R"({"liquid": {"storeSize": 18446744073709551615}})", "\"liquid.storeSize\""},
        {R"({"liquid": {"physicsLayer": 32}})", "\"liquid.physicsLayer\""},
        {R"({"liquid": {"radius": 0}})", "\"liquid.radius\" must be a number"},
        {R"({"liquid": {"radius": "big"}})", "\"liquid.radius\""},
        {R"({"liquid": {"initSpeed": [1]}})", "\"liquid.initSpeed\""},
        {R"({"liquid": {"initSpeed": [1, null]}})", "\"liquid.initSpeed.y\""},
        {R"({"liquid": {"colors": {"red": "#F9"}}})", "\"liquid.colors.red\" must be a colour"},
        {R"({"liquid": {"colors": {"blue": "#12XZC3"}}})", "\"liquid.colors.blue\""},
        {R"({"liquid": {"metaball": {"fieldStep": 0}}})", "\"liquid.metaball.fieldStep\""},
        {R"({"liquid": {"flow": {"reach": 1e39}}})", "\"liquid.flow.reach\""},
        {R"({"liquid": {"flow": 3}})", "\"liquid.flow\" must be an object"},
        {R"({"sorting": {"liquid": 1.5}})", "\"sorting.liquid\""},
        {R"([1, 2])", "must be an object"},
    };
    // ADD_FAILURE does not leave the loop, so one accepted value still lets the later rows run.
    // Only std::runtime_error is caught: an exception of another type ends the test at that row.
    for (const Case& c : cases) {
        try {
            ParseLiquidSettings(c.text);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

}  // namespace
