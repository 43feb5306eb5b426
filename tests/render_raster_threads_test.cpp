// Rasters made off the main thread: what a frame may draw while they are made, and art made
// ahead for a screen not shown yet.
#include <chrono>
#include <functional>
#include <thread>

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
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace

TEST_F(RenderFixture, ArtOnScreenDrawsAStandInWhileANewSizeIsMadeAndAFrameOnDemandGetsItExact) {
    render::TextureCache cache(renderer.sdl(), engine.log(), RenderCfg().assetRoot, 2);
    // First sight: nothing to stand in, so the frame waits for it.
    auto first = cache.Get("render/split", 100, 50);
    EXPECT_EQ(first->width(), 100);
    EXPECT_EQ(cache.rasterWaits(), 1);
    cache.EndFrame();

    // A new size (a tween, then rest): the raster made stands in until the exact one is made.
    EXPECT_EQ(cache.Get("render/split", 300, 150), first);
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
        screen.SetActive(false);
        engine.RunFrame(1.0f / 60);

        render::TextureCache& textures = engine.renderer()->textures();
        const int made = textures.rasterCount();
        const int waited = textures.rasterWaits();
        engine.PrewarmArt(screen);
        EXPECT_TRUE(FramesUntil([&] { return textures.rasterCount() >= made + 3; },
                                [&] { engine.RunFrame(1.0f / 60); }));

        // Held a while though not drawn, then shown: nothing left to make.
        for (int i = 0; i < render::TextureCache::kIdleFrames + 60; ++i) engine.RunFrame(1.0f / 60);
        screen.SetActive(true);
        engine.RunFrame(1.0f / 60);
        EXPECT_EQ(textures.rasterWaits(), waited);
        EXPECT_EQ(textures.rasterCount(), made + 3);
    }
    std::filesystem::remove_all(c.dataDir);
}

TEST(RenderSvgShelf, FilesAreParsedAheadAndABrokenOneKeepsItsReason) {
    const std::string art = std::string(MIXCUP_SOURCE_DIR) + "/tests/data/art";
    render::SvgShelf shelf(art);
    std::shared_ptr<render::SvgDocument> doc;
    std::string error;
    ASSERT_TRUE(shelf.Take(art + "/render/split.svg", doc, error));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->size(), Vec2(200, 100));
    ASSERT_TRUE(shelf.Take(art + "/render/broken.svg", doc, error));
    EXPECT_FALSE(doc);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(shelf.Take(art + "/render/no_such_art.svg", doc, error)) << "not on the shelf";
}
