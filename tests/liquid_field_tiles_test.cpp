// The liquid's field is painted and drawn by tiles: only tiles that hold liquid are written, and
// a drop looks the same wherever the tile seams fall across it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/simulation/liquid/metaball_field.h"

namespace {

constexpr int kUpscale = 3;

MetaballField Field() {
    MetaballFieldDef def;
    def.upscale = kUpscale;
    MetaballField field(def);
    field.SetBounds(200, 200);
    return field;
}

// Painted pixels, counted over the image.
int Painted(const std::vector<uint32_t>& image) {
    int n = 0;
    for (uint32_t p : image) n += (p >> 24) != 0;
    return n;
}

TEST(LiquidFieldTiles, ADropLooksTheSameWhereverTheTileSeamsCrossIt) {
    // Whole field pixels of shift move the image by whole image pixels: the same count of
    // painted pixels at every offset, seams or not.
    int expected = -1;
    for (int shift = 0; shift <= MetaballField::kTile + 2; ++shift) {
        MetaballField field = Field();
        const float x = 40.0f + shift, y = 50.0f + shift;
        field.Render({{.x = x, .y = y, .radius = 4}, {.x = x + 7, .y = y + 2, .radius = 3}});
        const int painted = Painted(field.Paint());
        if (expected < 0) expected = painted;
        EXPECT_EQ(painted, expected) << "shift " << shift;
    }
    EXPECT_GT(expected, 0);
}

TEST(LiquidFieldTiles, OnlyTilesWithLiquidAreWrittenAndTheyHoldAllOfIt) {
    MetaballField field = Field();
    // Two drops at opposite corners: one box, nearly all of it empty.
    field.Render({{.x = 20, .y = 20, .radius = 4}, {.x = 170, .y = 180, .radius = 4}});
    const int w = field.imageWidth(), h = field.imageHeight();
    const std::vector<uint32_t> clean = field.Paint();
    std::vector<uint32_t> dirty(static_cast<size_t>(w) * h, 0xDEADBEEFu);
    field.Paint(dirty.data(), w);

    std::vector<uint8_t> inTile(dirty.size(), 0);
    long tileArea = 0;
    for (const FieldRect& t : field.tiles()) {
        tileArea += static_cast<long>(t.w) * t.h;
        for (int y = t.y; y < t.y + t.h; ++y)
            for (int x = t.x; x < t.x + t.w; ++x) inTile[static_cast<size_t>(y) * w + x] = 1;
    }
    int outside = 0, mismatched = 0;
    for (size_t i = 0; i < dirty.size(); ++i) {
        if (inTile[i])
            mismatched += dirty[i] != clean[i];
        else
            outside += (clean[i] >> 24) != 0 || dirty[i] != 0xDEADBEEFu;
    }
    EXPECT_EQ(mismatched, 0) << "a tile holds what a clean paint holds, whatever was there";
    EXPECT_EQ(outside, 0) << "nothing is written or shows outside the tiles";
    EXPECT_LT(tileArea * 10, static_cast<long>(w) * h) << "the empty middle is skipped";
    EXPECT_GT(Painted(clean), 0);
}

TEST(LiquidFieldTiles, TilesMarkedOpaqueHoldOnlyOpaquePixels) {
    // A pile wide and deep enough for whole tiles inside it; see-through liquid has none.
    for (const float opacity : {1.0f, 0.8f}) {
        MetaballFieldDef def;
        def.upscale = kUpscale;
        def.opacity = opacity;
        MetaballField field(def);
        field.SetBounds(200, 200);
        std::vector<MetaballDrop> pile;
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 14; ++col)
                pile.push_back({.x = 30.0f + 8.0f * col, .y = 150.0f - 8.0f * row, .radius = 5});
        field.Render(pile);
        const std::vector<uint32_t> image = field.Paint();
        const int w = field.imageWidth();
        long opaqueArea = 0, seeThrough = 0;
        for (const FieldTile& t : field.tiles()) {
            if (!t.opaque) continue;
            opaqueArea += static_cast<long>(t.w) * t.h;
            for (int y = t.y; y < t.y + t.h; ++y)
                for (int x = t.x; x < t.x + t.w; ++x)
                    seeThrough += (image[static_cast<size_t>(y) * w + x] >> 24) != 255;
        }
        EXPECT_EQ(seeThrough, 0) << "opacity " << opacity;
        if (opacity < 1)
            EXPECT_EQ(opaqueArea, 0);
        else
            EXPECT_GT(opaqueArea, Painted(image) / 3) << "the pile's inside is drawn unblended";
    }
}

}  // namespace
