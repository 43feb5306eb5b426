/*
 * Draws small scenes without a window and reads single pixels back, to pin down how the camera,
 * overlays, clips, layer effects, streamed textures and resizing shape a frame. World y points up
 * and screen y points down, and probes are given in either space. Overlays and layer effects are
 * callbacks that run while a frame is drawn, so a change to one shows only once another frame is
 * drawn and captured. The last tests turn to lifetimes: an engine before its first frame, and a
 * texture handle whose renderer is gone.
 */
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_target.h"
#include "tests/render_fixture.h"

using namespace render_test;
using engine::render::Camera;
using engine::render::RectF;

TEST(RenderCamera, ShowsTenUnitsOfHeightCentredOnTheOrigin) {
    Camera cam(540, 960);
    // 960 pixels over 10 units is 96 a unit, and 540 / 96 gives the width of 5.625.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 96);
    EXPECT_FLOAT_EQ(cam.worldWidth(), 5.625f);
    struct Case {
        Vec2 world, screen;
    };
    // World (1, 1) lands at 270 + 96 = 366 and 480 - 96 = 384: right of the centre and above it.
    // Each pair is checked in both directions.
    for (Case c : {Case{{0, 0}, {270, 480}}, Case{{0, 5}, {270, 0}}, Case{{-2.8125f, -5}, {0, 960}},
                   Case{{1, 1}, {366, 384}}}) {
        const Vec2 s = cam.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        const Vec2 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }
}

TEST_F(RenderFixture, OverlaysDrawOverTheWorldInTheirOrder) {
    // Fills the whole view, and its high order shows that sorting does not lift a sprite above an
    // overlay.
    AddSprite(
        "world",
        {.art = "render/square", .size = {5, 10}, .color = {0, 0, 1, 1}, .sortingOrder = 1000},
        {0, 0, 0});
    const RectF box{50, 50, 100, 100};
    renderer.AddOverlay([&](render::RenderContext& ctx) { ctx.FillRect(box, {0, 1, 0, 1}); }, 5);
    // Added second but drawn first because of its lower order. The returned id is what
    // RemoveOverlay needs later.
    const int early = renderer.AddOverlay(
        [&](render::RenderContext& ctx) {
            ctx.FillRect(box, {1, 0, 0, 1});
        },
        -5);
    auto frame = Frame();
    EXPECT_EQ(PixelAt(frame.get(), 100, 100), Rgb(0, 255, 0));  // order 5 over order -5
    EXPECT_EQ(PixelAt(frame.get(), 10, 300), Rgb(0, 0, 255));   // the world under it
    renderer.RemoveOverlay(early);
    renderer.SetClearColor(Color::FromHex("#FFF4E6"));
    AddSprite("hidden", {.art = "render/square"}, {0, 0, 0})->SetEnabled(false);
    // With the world hidden and the other sprite disabled, the probe at (10, 300), which lies
    // outside the overlay's box, can show nothing but the clear colour.
    engine.scene().root().Find("world")->SetActive(false);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame.get(), 10, 300), Rgb(0xFF, 0xF4, 0xE6));  // the clear colour
}

TEST_F(RenderFixture, ClipLimitsDrawingAndEmptyClipDrawsNothing) {
    renderer.AddOverlay([](render::RenderContext& ctx) {
        {
            render::ClipScope clip(ctx, {0, 0, 100, 400});
            ctx.FillRect({0, 0, 200, 200}, {1, 0, 0, 1});
            // Clips nest by intersection: x from 150 to 170 shares nothing with 0 to 100. The
            // empty result has to block the fill; taken as no clip at all, it would paint the
            // whole frame blue.
            render::ClipScope none(ctx, {150, 0, 20, 20});  // outside the outer clip
            ctx.FillRect({0, 0, 200, 400}, {0, 0, 1, 1});
        }
        // Both scopes ended with the block above, so this fill reaches x = 150, which the outer
        // clip had cut off.
        ctx.FillRect({0, 300, 200, 100}, {0, 1, 0, 1});  // clip gone again
    });
    auto frame = Frame();
    EXPECT_EQ(PixelAt(frame.get(), 50, 100), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(frame.get(), 150, 100), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(frame.get(), 150, 350), Rgb(0, 255, 0));
}

TEST_F(RenderFixture, LayerEffectReceivesItsLayerOffscreenAndDecidesWhatShows) {
    constexpr int kLiquid = 3;
    AddSprite(
        "drop",
        {.art = "render/square", .size = {1, 1}, .color = {1, 0, 0, 1}, .sortingLayer = kLiquid},
        {0, 0, 0});
    AddSprite("cup",
              {.art = "render/square",
               .size = {1, 1},
               .color = {0, 0, 1, 1},
               .sortingLayer = kLiquid + 1},
              {1.5f, 0, 0});
    std::vector<uint32_t> seen;
    bool composite = false;
    // The effect runs inside Frame() and captures `seen` and `composite` by reference, so the test
    // reads the first after a frame and sets the second before the next.
    renderer.SetLayerEffect(kLiquid, [&](render::RenderContext& ctx, render::RenderTarget& image) {
        image.ReadPixels(seen);
        if (composite) image.DrawTo(ctx, nullptr, SDL_BLENDMODE_BLEND, {0.5f, 1, 1, 1});
    });
    auto frame = Frame();
    ASSERT_EQ(seen.size(), 200u * 400u);
    // Pixels are stored row by row: 200 * 200 + 100 is row 200, column 100, the centre of the view
    // where the drop sits.
    EXPECT_EQ(seen[200 * 200 + 100], render::PackRgba(255, 0, 0, 255));  // the drop, in the image
    EXPECT_EQ(seen[10], render::PackRgba(0, 0, 0, 0));                   // transparent elsewhere
    // The effect has only read the image so far. A layer with an effect appears in the frame when
    // the effect draws it there.
    EXPECT_EQ(WorldPixel(frame.get(), {0, 0}), Rgb(255, 255, 255));      // not drawn by itself
    EXPECT_EQ(WorldPixel(frame.get(), {1.5f, 0}), Rgb(0, 0, 255));       // other layers unaffected

    composite = true;
    frame = Frame();
    // The tint halves red alone and leaves alpha at 1, so 255 becomes about 128 and no white shows
    // through.
    EXPECT_TRUE(Near(WorldPixel(frame.get(), {0, 0}), {128, 0, 0}));  // red, half-tinted

    // An empty function takes the effect away, and the layer is drawn straight into the frame
    // again.
    renderer.SetLayerEffect(kLiquid, {});
    frame = Frame();
    EXPECT_EQ(WorldPixel(frame.get(), {0, 0}), Rgb(255, 0, 0));
}

TEST_F(RenderFixture, StreamingTextureShowsWhatTheCpuWrote) {
    render::StreamingTexture field(renderer.sdl(), 2, 1);
    const uint32_t pixels[2] = {render::PackRgba(255, 0, 0, 255), render::PackRgba(0, 0, 255, 255)};
    // The second argument is the length of a row in bytes: 2 pixels of 4 bytes.
    field.Update(pixels, 2 * 4);
    // Two pixels are stretched over 200. Without smoothing each fills a flat half, so the probes
    // at x = 50 and 150 see pure colours.
    field.SetSmooth(false);
    renderer.AddOverlay([&](render::RenderContext& ctx) {
        ctx.DrawTexture(*field.texture(), {0, 0, 200, 400});
    });
    auto frame = Frame();
    EXPECT_EQ(PixelAt(frame.get(), 50, 200), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(frame.get(), 150, 200), Rgb(0, 0, 255));
}

TEST_F(RenderFixture, ResizeKeepsTexturesAndChangesTheFrame) {
    auto* s =
        AddSprite("a", {.art = "render/square", .size = {2, 2}, .color = {1, 0, 0, 1}}, {0, 0, 0});
    Frame();
    // 2 units at 40 px is 80, the size the sprite has on screen before the resize. The handle is
    // held across it.
    auto tex = renderer.textures().Get("render/square", 80, 80);
    renderer.Resize(100, 300);
    EXPECT_EQ(renderer.camera().screenWidth(), 100);
    EXPECT_FLOAT_EQ(renderer.camera().pixelsPerUnit(), 30);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, 100);
    EXPECT_EQ(frame->h, 300);
    EXPECT_EQ(PixelAt(frame.get(), 50, 150), Rgb(255, 0, 0));
    // At 30 px a unit the square spans y from 120 to 180, so 110 is clear of it; at the old 40 px
    // it would have begun at 110.
    EXPECT_EQ(PixelAt(frame.get(), 50, 110), Rgb(255, 255, 255));  // 2 units = 60 px tall now
    EXPECT_TRUE(tex->sdl());
    (void)s;
}

TEST(RenderEngine, HeadlessEngineDrawsEachFrameWithoutADisplay) {
    EngineConfig c;
    c.headless = true;
    c.withAudio = false;
    c.width = 90;
    c.height = 160;
    c.dataDir = ::testing::TempDir() + "mixcup_render_engine_" + std::to_string(::getpid());
    {
        Engine e(c);
        ASSERT_NE(e.renderer(), nullptr);
        EXPECT_EQ(e.renderer()->window(), nullptr);
        e.renderer()->SetClearColor({0, 0, 0, 1});
        // Asked before the first RunFrame: with no frame to save, the call reports failure.
        EXPECT_FALSE(e.renderer()->Screenshot(::testing::TempDir() + "never.png"));  // no frame
        e.RunFrame(1.0f / 60);
        auto frame = e.renderer()->CaptureFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(PixelAt(frame.get(), 45, 80), Rgb(0, 0, 0));
        e.Resize(180, 320);
        EXPECT_EQ(e.renderer()->width(), 180);
    }
    std::filesystem::remove_all(c.dataDir);
}

TEST_F(RenderFixture, TextureHandlesMayOutliveTheirRenderer) {
    render::TextureHandle kept;
    {
        render::Renderer other(RenderCfg(), engine.log());
        kept = other.textures().Get("render/square", 32, 32);
        ASSERT_TRUE(kept->sdl());
    }
    // SDL frees a renderer's textures along with it, so the handle must let go of its pointer
    // then; otherwise releasing the handle later would destroy the texture a second time.
    EXPECT_EQ(kept->sdl(), nullptr);  // emptied with its renderer, released safely later
    EXPECT_TRUE(renderer.textures().Get("render/square", 32, 32)->sdl());  // others untouched
}
