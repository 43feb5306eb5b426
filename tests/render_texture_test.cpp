#include "engine/render/png_codec.h"
#include "engine/render/png_file.h"
#include "engine/render/render_target.h"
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

namespace render_test {

TEST_F(RenderFixture, ArtAtRestGetsARasterOfItsExactSizeAndAScaleTweenUsesTheLadder) {
    auto& cache = renderer.textures();
    // First sight: exact, whatever the aspect of the box.
    auto first = cache.Get("render/split", 123, 70);
    EXPECT_EQ(first->width(), 123);
    EXPECT_EQ(first->height(), 70);
    cache.EndFrame();
    // A pop overshooting that size by a few percent for a frame: drawn from it, nothing made.
    const int made = cache.rasterCount();
    EXPECT_EQ(cache.Get("render/split", 126, 72), first);
    EXPECT_EQ(cache.rasterCount(), made);
    cache.EndFrame();

    // Growing a little every frame: ladder rasters, at most a few of them.
    const int before = cache.rasterCount();
    for (int w = 130; w < 200; w += 2) {
        auto t = cache.Get("render/split", w, w / 2);
        EXPECT_GE(t->width(), w);
        cache.EndFrame();
    }
    EXPECT_LE(cache.rasterCount() - before, 4);

    // At rest: the next frame has a raster of exactly its size, kept from then on.
    cache.Get("render/split", 200, 100);
    cache.EndFrame();
    auto rest = cache.Get("render/split", 200, 100);
    EXPECT_EQ(rest->width(), 200);
    EXPECT_EQ(rest->height(), 100);
    EXPECT_TRUE(rest->opaque()) << "split.svg covers every pixel";
    EXPECT_FALSE(cache.Get("render/half_orange", 50, 50)->opaque());
    cache.EndFrame();
    EXPECT_EQ(cache.Get("render/split", 200, 100), rest);
}

TEST_F(RenderFixture, RastersNoLongerDrawnAreFreedAndTheBudgetHolds) {
    auto& cache = renderer.textures();
    for (int w = 40; w <= 200; w += 40) cache.Get("render/split", w, w / 2);
    cache.EndFrame();
    EXPECT_GT(cache.rasterBytes(), 0u);

    // Over budget: everything but what the last frame drew goes.
    cache.SetByteBudget(1);
    auto kept = cache.Get("render/split", 200, 100);
    cache.EndFrame();
    EXPECT_EQ(cache.rasterBytes(), 200u * 100 * 4);

    // Not drawn for long enough: gone too, though the budget would allow it.
    cache.SetByteBudget(size_t{64} << 20);
    for (long f = 0; f <= render::TextureCache::kIdleFrames + 60; ++f) cache.EndFrame();
    EXPECT_EQ(cache.rasterBytes(), 0u);
    EXPECT_EQ(kept->width(), 200) << "a handle still held stays valid";
}

TEST_F(RenderFixture, OpaqueArtDrawsWithoutBlendingYetStillFadesWithItsTint) {
    // 100 × 50 screen pixels: the split art at rest, drawn 1:1.
    render::Sprite* s =
        AddSprite("split", {.art = "render/split", .size = {2.5f, 1.25f}}, {0, 0, 0});
    Frame();
    auto f = Frame();
    const Rgb green = WorldPixel(f.get(), {0.6f, -0.3f});
    EXPECT_EQ(green, (Rgb{0, 255, 0}));
    s->SetTint(Color{1, 1, 1, 0.5f});
    f = Frame();
    EXPECT_TRUE(Near(WorldPixel(f.get(), {0.6f, -0.3f}), Rgb{128, 255, 128}))
        << WorldPixel(f.get(), {0.6f, -0.3f});
}

}  // namespace render_test

namespace render_test {

TEST_F(RenderFixture, ATurnDrawnAgainComesFromAKeptCopyThatLooksTheSame) {
    renderer.SetFrameReuse(false);  // so each frame turns the piece again
    Node& n = engine.scene().CreateNode("turned");
    n.SetPosition({0.3f, 0.2f, 0});
    n.SetRotation(33.3f);
    auto* s = n.AddComponent<render::Sprite>(
        render::SpriteDef{.art = "render/split", .size = {2.5f, 1.25f}, .pivot = {0.3f, 0.6f}});
    s->SetFlip(true, false);
    auto direct = Frame();
    ASSERT_NE(renderer.rotations(), nullptr) << "headless draws in software";
    EXPECT_EQ(renderer.rotations()->made(), 0) << "a turn seen once is drawn directly";
    Frame();
    auto kept = Frame();
    EXPECT_EQ(renderer.rotations()->made(), 1);
    // SDL's direct turn leaves a seam of transparent black along a mirrored edge; the copy does
    // not, and matches it everywhere else.
    int differ = 0, holes = 0;
    const Rgb hole{0, 0, 0};
    for (int y = 0; y < direct->h; ++y)
        for (int x = 0; x < direct->w; ++x) {
            const Rgb a = PixelAt(direct.get(), x, y), b = PixelAt(kept.get(), x, y);
            holes += b == hole;
            differ += a != hole && !Near(a, b, 12);
        }
    EXPECT_LE(differ, 8) << "pixels that differ between the direct turn and the kept copy";
    EXPECT_EQ(holes, 0);

    // A tint still applies to the kept copy.
    s->SetTint(Color{1, 1, 1, 0});
    auto gone = Frame();
    EXPECT_EQ(PixelAt(gone.get(), 100, 200), (Rgb{255, 255, 255}));
}

TEST_F(RenderFixture, ArtTurnedByOurOwnCodeLooksLikeTheRenderersTurn) {
    renderer.SetFrameReuse(false);
    Node& n = engine.scene().CreateNode("cup");
    n.SetPosition({0.2f, 0.3f, 0});
    n.SetRotation(-21.7f);
    n.AddComponent<render::Sprite>(
        render::SpriteDef{.art = "render/split", .size = {4, 5}, .pivot = {0.4f, 0.55f}});
    for (const bool mirrored : {false, true}) {
        n.GetComponent<render::Sprite>()->SetFlip(mirrored, false);
        auto here = Frame();
        // The same raster turned by the renderer itself, into a frame of its own.
        const render::TextureHandle tex = renderer.textures().Get("render/split", 160, 200);
        ASSERT_EQ(tex->width(), 160);
        ASSERT_EQ(tex->height(), 200);
        render::RenderTarget target(renderer.sdl(), here->w, here->h);
        render::SurfacePtr theirs(
            SDL_CreateRGBSurfaceWithFormat(0, here->w, here->h, 32, SDL_PIXELFORMAT_ARGB8888));
        {
            render::RenderTarget::Scope on(target);
            target.Clear(Color::White());
            const Vec2 at = renderer.camera().WorldToScreen({0.2f, 0.3f});
            const SDL_FPoint pivot{(mirrored ? 0.6f : 0.4f) * 160, 0.45f * 200};
            const SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, 160, 200};
            SDL_RenderCopyExF(renderer.sdl(), tex->sdl(), nullptr, &dst, 21.7, &pivot,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            ASSERT_EQ(SDL_RenderReadPixels(renderer.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           theirs->pixels, theirs->pitch),
                      0);
        }
        int differ = 0;
        for (int y = 0; y < here->h; ++y)
            for (int x = 0; x < here->w; ++x)
                differ += !Near(PixelAt(here.get(), x, y), PixelAt(theirs.get(), x, y), 12);
        // Only along edges and colour seams, a pixel wide, where the two smooth a little
        // differently: under 5 % of the art's 160 x 200 pixels.
        EXPECT_LE(differ, 160 * 200 / 20) << (mirrored ? "mirrored" : "plain");
    }
}

}  // namespace render_test

TEST(RenderPngFile, PixelsComeBackAsTheyWentAndABadFileSaysWhy) {
    // Straight alpha kept exactly, faint and see-through pixels included.
    const uint32_t pixels[] = {0xFF102030, 0x80FF8000, 0x01FFFFFF,
                               0x00000000, 0x7F00FF00, 0xFE0000FF};
    render::SurfacePtr made(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(made);
    for (int i = 0; i < 6; ++i)
        static_cast<uint32_t*>(made->pixels)[(i / 3) * made->pitch / 4 + i % 3] = pixels[i];
    const std::string path = ::testing::TempDir() + "render_png_round_trip.png";
    std::string error;
    ASSERT_TRUE(render::SavePngFile(made.get(), path, error)) << error;
    render::SurfacePtr back = render::LoadPngFile(path, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->w, 3);
    ASSERT_EQ(back->h, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<const uint32_t*>(back->pixels)[(i / 3) * back->pitch / 4 + i % 3],
                  pixels[i])
            << i;

    for (const std::string& bad :
         {::testing::TempDir() + "no_such.png",
          std::string(MIXCUP_SOURCE_DIR) + "/tests/data/art/render/split.svg"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(render::LoadPngFile(bad, error));
        EXPECT_FALSE(error.empty());
    }
}
