// The liquid's painted look is pinned to a reference image of a fixed scene: a pile of three
// colours with depth shading and a surface line, a falling stream of drawn-out drops, slanted
// drops and a lone one. Speed work on the field must keep every pixel within two levels a
// channel. After a deliberate change of the look, write the reference again with
// MIXCUP_WRITE_LIQUID_LOOK=1 and look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/parallel_jobs.h"
#include "engine/render/png_codec.h"
#include "engine/render/png_file.h"
#include "engine/render/sdl_handles.h"
#include "game/simulation/liquid/metaball_field.h"

namespace {

const std::string kReference = std::string(MIXCUP_SOURCE_DIR) + "/tests/data/liquid/field_look.png";

MetaballFieldDef LookDef() {
    // The game's look (scene.json), at a smaller screen.
    MetaballFieldDef def;
    def.reach = 3.2f;
    def.threshold = 0.85f;
    def.edgeWidth = 1.3f;
    def.rimWidth = 4.0f;
    def.rimLight = 0.5f;
    def.depthShade = 0.22f;
    def.depthRange = 200.0f;
    def.upscale = 3;
    return def;
}

std::vector<MetaballDrop> LookScene() {
    const engine::Color red{0.98f, 0.0f, 0.18f, 1}, yellow{0.98f, 1.0f, 0.07f, 1},
        blue{0.07f, 0.45f, 0.76f, 1};
    std::vector<MetaballDrop> drops;
    uint32_t seed = 12345;
    auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    };
    // A pile 14 drops wide and 9 high: red on the left, blue on the right, yellow on top.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 14; ++col) {
            MetaballDrop d;
            d.x = 40.0f + 9.5f * static_cast<float>(col) + 2.0f * jitter();
            d.y = 200.0f - 9.0f * static_cast<float>(row) + 2.0f * jitter();
            d.radius = 5.0f;
            d.color = row >= 6 ? yellow : col < 7 ? red : blue;
            drops.push_back(d);
        }
    // A stream falling onto the pile, and two drops thrown sideways.
    for (int i = 0; i < 6; ++i)
        drops.push_back({.x = 110.0f + jitter(),
                         .y = 40.0f + 16.0f * static_cast<float>(i),
                         .radius = 4.5f,
                         .color = blue,
                         .dirX = 0,
                         .dirY = 1,
                         .stretch = 2.6f});
    drops.push_back(
        {.x = 60, .y = 90, .radius = 5, .color = red, .dirX = 0.6f, .dirY = 0.8f, .stretch = 2});
    drops.push_back({.x = 175,
                     .y = 110,
                     .radius = 5,
                     .color = yellow,
                     .dirX = -0.8f,
                     .dirY = 0.6f,
                     .stretch = 1.5f});
    drops.push_back({.x = 200, .y = 40, .radius = 3, .color = yellow});
    return drops;
}

// The painted image, every pixel outside the tiles transparent.
std::vector<uint32_t> PaintLook(engine::ParallelJobs& jobs, int& width, int& height) {
    MetaballField field(LookDef());
    field.SetJobs(&jobs);
    field.SetBounds(230, 240);
    field.Render(LookScene());
    width = field.imageWidth();
    height = field.imageHeight();
    return field.Paint();
}

int ChannelDifference(uint32_t a, uint32_t b) {
    if ((a >> 24) == 0 && (b >> 24) == 0) return 0;  // both transparent: colour unseen
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) -
                                       static_cast<int>((b >> shift) & 255)));
    return most;
}

// On the caller's thread alone, and split between threads.
class LiquidFieldLook : public testing::TestWithParam<int> {};

TEST_P(LiquidFieldLook, PaintsTheReferenceSceneWithinTwoLevelsAChannel) {
    engine::ParallelJobs jobs(GetParam());
    int w = 0, h = 0;
    std::vector<uint32_t> image = PaintLook(jobs, w, h);
    ASSERT_GT(w, 0);
    if (std::getenv("MIXCUP_WRITE_LIQUID_LOOK")) {
        engine::render::SurfacePtr out(SDL_CreateRGBSurfaceWithFormatFrom(
            image.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
        std::string error;
        ASSERT_TRUE(engine::render::SavePngFile(out.get(), kReference, error)) << error;
        GTEST_SKIP() << "wrote " << kReference;
    }
    std::string error;
    engine::render::SurfacePtr loaded = engine::render::LoadPngFile(kReference, error);
    ASSERT_TRUE(loaded) << error;
    engine::render::SurfacePtr ref(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_TRUE(ref);
    ASSERT_EQ(ref->w, w);
    ASSERT_EQ(ref->h, h);

    int worst = 0, differing = 0, shown = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(ref->pixels) + static_cast<size_t>(y) * ref->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t mine = image[static_cast<size_t>(y) * w + x];
            const int diff = ChannelDifference(mine, row[x]);
            worst = std::max(worst, diff);
            differing += diff > 0;
            shown += (row[x] >> 24) != 0;
        }
    }
    EXPECT_LE(worst, 2) << differing << " pixels differ";
    EXPECT_GT(shown, w * h / 4) << "the scene shows a body of liquid";
}

INSTANTIATE_TEST_SUITE_P(Threads, LiquidFieldLook, testing::Values(0, 3));

}  // namespace
