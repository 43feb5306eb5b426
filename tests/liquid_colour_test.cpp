/*
 * Checks two steps behind the drink's colour: reading a hex text, and mixing amounts of red,
 * yellow and blue. The mixing test takes the three base colours from the game's own liquid
 * settings, so editing those can fail it with no code changed. Each mix is judged by hue range and
 * saturation, which leaves room to tune the exact shades.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_settings.h"
#include "game/state/content_loader.h"

using engine::Color;
using Fluxel::Fluxel_Spawner;

namespace {
/// Hue in degrees (0 red, 120 green, 240 blue) and saturation, 0 to 1.
void HueAndSaturation(Color c, float& hue, float& saturation) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float range = hi - lo;
    saturation = hi > 0 ? range / hi : 0;
    // A grey has no hue, and the divisions below need a range above zero.
    if (range <= 0) {
        hue = 0;
        return;
    }
    // Adding 6 before the remainder keeps reds that lean to blue positive: (1, 0, 0.5) gives -0.5
    // + 6 = 5.5, so 330 degrees.
    if (hi == c.r)
        hue = 60 * std::fmod((c.g - c.b) / range + 6, 6.0f);
    else if (hi == c.g)
        hue = 60 * ((c.b - c.r) / range + 2);
    else
        hue = 60 * ((c.r - c.g) / range + 4);
}
}  // namespace

TEST(LiquidColours, AShortHexTextReadsAsZerosInsteadOfPastItsEnd) {
    // Exactly sized on the heap, so a read past the end shows under the sanitizers.
    const std::vector<char> hex = {'#', 'F', 'F', '\0'};
    const Color c = Color::FromHex(hex.data());
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

TEST(LiquidColours, TheSceneColoursMixToOrangeGreenAndPurple) {
    const LiquidSettings settings = LoadLiquidSettings(GameContentDir());
    Fluxel_Spawner spawner;
    spawner.redColor = settings.red;
    spawner.yellowColor = settings.yellow;
    spawner.blueColor = settings.blue;
    struct Case {
        const char* reads;
        // Drops of each base colour; they add up to 10 except for brown, which has 3.
        int r, y, b;
        float hueFrom, hueTo;  // degrees; a range across 0 has hueFrom > hueTo
    };
    const Case cases[] = {
        {"red", 10, 0, 0, 345, 8},          {"yellow", 0, 10, 0, 48, 64},
        {"blue", 0, 0, 10, 200, 225},       {"orange", 5, 5, 0, 20, 40},
        {"yellow orange", 3, 7, 0, 30, 48}, {"red orange", 7, 3, 0, 8, 30},
        {"green", 0, 5, 5, 85, 140},        {"blue green", 0, 3, 7, 120, 172},
        {"yellow green", 0, 7, 3, 68, 110}, {"purple", 5, 0, 5, 270, 320},
        {"blue purple", 3, 0, 7, 240, 290}, {"red purple", 7, 0, 3, 300, 345},
        {"brown", 1, 1, 1, 15, 40},
    };
    for (const Case& c : cases) {
        float hue = 0, saturation = 0;
        HueAndSaturation(spawner.GetColorMix(c.r, c.y, c.b), hue, saturation);
        // Red runs from 345 to 8, so 350 and 5 both pass and 200 fails.
        const bool inRange = c.hueFrom <= c.hueTo ? hue >= c.hueFrom && hue <= c.hueTo
                                                  : hue >= c.hueFrom || hue <= c.hueTo;
        EXPECT_TRUE(inRange) << c.reads << ": hue " << hue;
        // A grey mix reports hue 0, which would pass as red without this check.
        EXPECT_GT(saturation, 0.35f) << c.reads << ": no longer a clear colour";
    }
}
