// Rasters made off the main thread: what a frame may draw while they are made, and art made
// ahead for a screen not shown yet.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/render/raster_workers.h"
#include "engine/render/svg_document.h"
#include "engine/render/svg_shelf.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/build.h"
#include "engine/ui/image.h"
#include "tests/render_fixture.h"

using namespace render_test;

namespace {

// Runs `frame` until `done` holds, a bounded number of times (the threads need a moment).
bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& frame) {
    // Asks before drawing, so a condition that already holds costs no frame, and once more after
    // the loop so that the last frame counts. With 1 ms of sleep a round, a condition that stays
    // false gives up after two seconds or more instead of hanging.
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace

TEST_F(RenderFixture, ArtOnScreenDrawsAStandInWhileANewSizeIsMadeAndAFrameOnDemandGetsItExact) {
    // A cache apart from the renderer's own, so that rasterWaits() counts just the requests made
    // here.
    render::TextureCache cache(renderer.sdl(), engine.log(), RenderCfg().assetRoot, 2);
    // First sight: nothing to stand in, so the frame waits for it.
    auto first = cache.Get("render/split", 100, 50);
    EXPECT_EQ(first->width(), 100);
    EXPECT_EQ(cache.rasterWaits(), 1);
    cache.EndFrame();

    // A new size (a tween, then rest): the raster made stands in until the exact one is made.
    EXPECT_EQ(cache.Get("render/split", 300, 150), first);
    // Starts empty, so the condition below tests the handle before it asks for the width.
    render::TextureHandle rest;
    EXPECT_TRUE(FramesUntil([&] { return rest && rest->width() == 300; },
                            [&] {
                                rest = cache.Get("render/split", 300, 150);
                                cache.EndFrame();
                            }));
    EXPECT_EQ(rest->height(), 150);
    EXPECT_EQ(cache.rasterWaits(), 1) << "the frames drew the stand-in, none waited";

    // A frame drawn on demand shows everything settled: exact, whatever it waits.
    cache.SetAllStill(true);
    // This size was not asked for before and no frames are run to wait for it, so the one call
    // must return it finished.
    auto exact = cache.Get("render/split", 77, 41);
    EXPECT_EQ(exact->width(), 77);
    EXPECT_EQ(exact->height(), 41);
}

TEST(RenderPrewarm, AHiddenScreensArtIsMadeAheadSoItsFirstFrameWaitsForNone) {
    EngineConfig c;
    c.withAudio = false;
    c.headless = true;
    c.width = 540;
    c.height = 960;
    // The process id keeps test processes running side by side out of each other's data directory.
    c.dataDir = ::testing::TempDir() + "mixcup_prewarm_" + std::to_string(::getpid());
    {
        Engine engine(c);
        Scene& s = engine.scene();
        Node& canvas = ui::CreateCanvas(s, "Canvas");
        Node& screen =
            ui::CreateElement(s, "Screen", &canvas, ui::RectDef::Stretch(40, 40, 40, 40));
        screen.AddComponent<ui::Image>(
            ui::ImageDef{.sprite = "ui/panel", .border = {48, 48, 48, 48}});
        Node& badge =
            ui::CreateElement(s, "Badge", &screen, ui::RectDef::At({0.5f, 0.5f}, {}, {300, 300}));
        badge.AddComponent<ui::Image>(ui::ImageDef{.sprite = "ui/stamp"});
        Node& cup = s.CreateNode("Cup", &screen);  // a world sprite that comes with the screen
        cup.AddComponent<render::Sprite>(render::SpriteDef{.art = "cups/cup_00", .size = {2, 0}});
        // Hidden before the first frame, so drawing does not ask for its art and the counts taken
        // below do not include it.
        screen.SetActive(false);
        engine.RunFrame(1.0f / 60);

        render::TextureCache& textures = engine.renderer()->textures();
        // Both counters are compared with their values here, so whatever the engine made in its
        // first frame does not matter.
        const int made = textures.rasterCount();
        const int waited = textures.rasterWaits();
        engine.PrewarmArt(screen);
        // Three pieces of art: the panel, the stamp and the cup. Frames keep running meanwhile,
        // since the rasters arrive between them.
        EXPECT_TRUE(FramesUntil([&] { return textures.rasterCount() >= made + 3; },
                                [&] { engine.RunFrame(1.0f / 60); }));

        // Held a while though not drawn, then shown: nothing left to make.
        for (int i = 0; i < render::TextureCache::kIdleFrames + 60; ++i) engine.RunFrame(1.0f / 60);
        // By now more frames than kIdleFrames have passed without the art being drawn, so it would
        // be gone if it were treated as ordinary idle art.
        screen.SetActive(true);
        engine.RunFrame(1.0f / 60);
        // An unchanged wait count means the first visible frame found its art ready. The raster
        // count below adds that nothing was made twice: art dropped while idle, or made ahead at
        // the wrong size, would push it past made + 3.
        EXPECT_EQ(textures.rasterWaits(), waited);
        EXPECT_EQ(textures.rasterCount(), made + 3);
    }
    // The engine ended with the block above, so it cannot write to the directory after it is
    // removed.
    std::filesystem::remove_all(c.dataDir);
}

TEST(RenderSvgShelf, FilesAreParsedAheadAndABrokenOneKeepsItsReason) {
    const std::string art = std::string(MIXCUP_SOURCE_DIR) + "/tests/data/art";
    render::SvgShelf shelf(art);
    std::shared_ptr<render::SvgDocument> doc;
    std::string error;
    // Take's result says whether the file was on the shelf, not whether it parsed: the broken file
    // below also returns true, with a null document and the reason in `error`.
    ASSERT_TRUE(shelf.Take(art + "/render/split.svg", doc, error));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->size(), Vec2(200, 100));
    // `doc` still holds the split art from the first Take, so finding it null afterwards shows
    // that a failed parse clears it.
    ASSERT_TRUE(shelf.Take(art + "/render/broken.svg", doc, error));
    EXPECT_FALSE(doc);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(shelf.Take(art + "/render/no_such_art.svg", doc, error)) << "not on the shelf";
}

TEST(RenderRasterBands, ALargeRasterIsTheSamePixelsHoweverManyThreadsDrawItsBands) {
    constexpr int kWidth = 1200, kHeight = 1100;  // fitted, the art leaves margins
    // A precondition of the test: with a single band, the thread count could make no difference to
    // compare.
    ASSERT_GT(render::RasterWorkers::BandsFor(kWidth, kHeight), 1);
    EXPECT_EQ(render::RasterWorkers::BandsFor(400, 300), 1) << "small rasters are drawn whole";
    std::string error;
    std::shared_ptr<const render::SvgDocument> doc = render::SvgDocument::Load(
        std::string(MIXCUP_SOURCE_DIR) + "/tests/data/art/render/bands.svg", &error);
    ASSERT_TRUE(doc) << error;
    // Copies whole rows by pitch, any padding included, so two surfaces can be compared byte for
    // byte only when their pitch and height agree.
    const auto bytes = [](const SDL_Surface* s) {
        return std::string(static_cast<const char*>(s->pixels), size_t(s->pitch) * s->h);
    };

    std::string drawnHere;
    // The order matters: the pass with 0 threads stores the picture that the pass with 3 must
    // reproduce exactly.
    for (int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        render::RasterWorkers workers(threads);
        for (bool stretch : {false, true}) {
            SCOPED_TRACE(stretch);
            render::RasterResult made =
                workers.Take(workers.Submit(doc, kWidth, kHeight, stretch, true));
            ASSERT_TRUE(made.surface) << made.error;
            EXPECT_FALSE(made.opaque) << "the corner is see-through, in the last band";
            if (threads == 0 && !stretch) drawnHere = bytes(made.surface.get());
            if (threads == 3 && !stretch) {
                EXPECT_EQ(bytes(made.surface.get()), drawnHere);
            }

            // Drawn whole, the picture differs by round-off at most (seen as it is blended, so
            // a faint pixel's colour counts as faint): no band is shifted, lost or drawn twice.
            render::SurfacePtr whole = stretch ? doc->RasterizeStretched(kWidth, kHeight, &error)
                                               : doc->Rasterize(kWidth, kHeight, &error);
            ASSERT_TRUE(whole) << error;
            const std::string a = bytes(whole.get()), b = bytes(made.surface.get());
            int worst = 0;
            // Four bytes a pixel, with alpha in the last. The index runs over both buffers, so
            // they must be of equal length.
            for (size_t i = 0; i < a.size(); i += 4) {
                const int alphaA = uint8_t(a[i + 3]), alphaB = uint8_t(b[i + 3]);
                worst = std::max(worst, std::abs(alphaA - alphaB));
                // Colours are weighted by alpha before they are compared. At alpha 2, channel
                // values of 200 and 100 become 1 and 0, a difference of 1 instead of 100, as
                // nobody could see it on screen.
                for (size_t c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(uint8_t(a[i + c]) * alphaA / 255 -
                                                     uint8_t(b[i + c]) * alphaB / 255));
            }
            EXPECT_LE(worst, 3);
        }
    }
}

TEST_F(RenderFixture, ArtAboutToFadeInHasItsCopyMadeAheadAndKeptUntilItFades) {
    auto* art = AddSprite("art", {.art = "render/split", .size = {5, 2.5f}}, {0, 0, 0});
    // Hidden, so the frames drawn while the copy is being made do not use the art themselves.
    art->node().SetActive(false);
    render::RenderConfig cfg = RenderCfg();
    cfg.rasterThreads = 1;
    // The fixture's renderer has no raster thread set, so this test brings its own and draws the
    // fixture's scene with it.
    render::Renderer threaded(cfg, engine.log());
    threaded.SetFrameReuse(false);
    render::ArtAsks asks;
    threaded.AskArt(engine.scene().root(), true, asks);
    ASSERT_EQ(asks.size(), 1u);
    // The copy is made from the art's raster, so the raster is asked for first. The frames drawn
    // below then pick up both results.
    threaded.textures().Prewarm(asks);
    threaded.PrepareFades(asks);
    const auto draw = [&] { threaded.Draw(engine.scene()); };
    draw();
    ASSERT_NE(threaded.fades(), nullptr) << "headless draws in software";
    EXPECT_TRUE(FramesUntil([&] { return threaded.fades()->made() == 1; }, draw))
        << "made once the art's raster is";
    // Twice the idle limit, after which a copy that had been drawn and then left unused would have
    // been dropped.
    for (long i = 0; i < 2 * render::FadeCopies::kIdleFrames; ++i) draw();
    EXPECT_GT(threaded.fades()->bytes(), 0u) << "kept though not drawn";

    art->node().SetActive(true);
    art->SetTint({1, 1, 1, 0.5f});
    draw();
    EXPECT_EQ(threaded.fades()->made(), 1) << "the fade's first frame makes none";
    auto f = threaded.CaptureFrame();
    ASSERT_NE(f, nullptr);
    // Blue at half alpha over white: red and green are 255 * 0.5, about 127, and blue stays 255
    // because both colours have it in full.
    EXPECT_TRUE(Near(WorldPixel(f.get(), {-1.5f, -0.3f}), Rgb(127, 127, 255), 2))
        << WorldPixel(f.get(), {-1.5f, -0.3f});
}
