#include "engine/render/svg_document.h"
#include "engine/render/texture_cache.h"
#include "tests/render_fixture.h"

using namespace render_test;
using engine::render::SizeBucket;

TEST(RenderSizeBucket, RoundsUpAtMostOneStepOfAboutNineteenPercent) {
    for (int px : {1, 2, 7, 50, 64, 65, 199, 200, 1000, 1081, 4000}) {
        SCOPED_TRACE(px);
        const int b = SizeBucket(px);
        EXPECT_GE(b, px);
        EXPECT_LE(b, px * 1.19f + 1);
        EXPECT_EQ(SizeBucket(b), b);  // a bucket is its own bucket
    }
}

TEST_F(RenderFixture, SvgIsRasterizedAtTheAskedPixelSizeAndKeptPerBucket) {
    auto& cache = renderer.textures();
    auto big = cache.Get("render/split", 400, 200);  // split.svg is 200 × 100 art pixels
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->placeholder());
    EXPECT_GE(big->width(), 400);
    EXPECT_LE(big->width(), 480);
    EXPECT_NEAR(big->height() * 2, big->width(), 1);  // the art's aspect

    auto small = cache.Get("render/split", 64, 32);
    EXPECT_GE(small->width(), 64);
    EXPECT_LT(small->width(), 80);
    const int made = cache.rasterCount();
    EXPECT_EQ(cache.Get("render/split", 64, 32), small);  // cached
    EXPECT_EQ(cache.Get("render/split", 60, 30), small);  // a little smaller: same raster
    EXPECT_EQ(cache.rasterCount(), made);
    // A box of another aspect is covered at the art's own aspect.
    auto tall = cache.Get("render/split", 100, 100);
    EXPECT_GE(tall->height(), 100);
    EXPECT_NEAR(tall->height() * 2, tall->width(), 1);
}

TEST(RenderSvgDocument, RasterHasStraightAlphaAndTheViewBoxSize) {
    std::string error;
    auto doc = render::SvgDocument::Load(
        std::string(MIXCUP_SOURCE_DIR) + "/tests/data/art/render/half_orange.svg", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->size(), Vec2(40, 20));  // no width/height: the viewBox
    auto surface = doc->Rasterize(40, 20, &error);
    ASSERT_TRUE(surface) << error;
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[surface->w * 10 + 20], surface->format, &r,
                &g, &b, &a);
    // #FF8000 at half opacity, not cairo's premultiplied (128, 64, 0).
    EXPECT_NEAR(a, 128, 1);
    EXPECT_NEAR(r, 255, 2);
    EXPECT_NEAR(g, 128, 2);
    EXPECT_EQ(b, 0);
}

TEST_F(RenderFixture, MissingOrBrokenArtDrawsMagentaAndWarnsOnce) {
    for (const char* name : {"render/no_such_art", "render/broken"}) {
        SCOPED_TRACE(name);
        auto tex = renderer.textures().Get(name, 50, 50);
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->placeholder());
        EXPECT_FALSE(renderer.textures().Has(name));
        EXPECT_NE(engine.log().lastLine().find(name), std::string::npos) << engine.log().lastLine();
    }
    const std::string before = engine.log().recent();
    renderer.textures().Get("render/no_such_art", 80, 80);
    EXPECT_EQ(engine.log().recent(), before);  // said once

    AddSprite("lost", {.art = "render/no_such_art", .size = {1, 1}}, {0, 0, 0});
    auto frame = Frame();
    EXPECT_EQ(WorldPixel(frame.get(), {0, 0}), Rgb(255, 0, 255));
}

TEST(RenderAssetRoot, EnvironmentOverridesTheSourceTree) {
    const char* old = std::getenv("MIXCUP_ASSETS");
    const std::string saved = old ? old : "";
    ::setenv("MIXCUP_ASSETS", "/elsewhere/assets", 1);
    EXPECT_EQ(render::TextureCache::DefaultAssetRoot(), "/elsewhere/assets");
    ::unsetenv("MIXCUP_ASSETS");
    EXPECT_EQ(render::TextureCache::DefaultAssetRoot(), std::string(MIXCUP_SOURCE_DIR) + "/assets");
    if (old) ::setenv("MIXCUP_ASSETS", saved.c_str(), 1);
}
