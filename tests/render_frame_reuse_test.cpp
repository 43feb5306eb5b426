/*
 * Draws one scene through two renderers, one reusing its last frame and one drawing every frame
 * whole, and counts the pixels that differ. A change to the scene reaches both at once, while
 * overlays, clear colour and size belong to each renderer and have to be set on both. Reuse
 * depends on what the frames before it drew, so the order of the frames is part of these tests.
 * The nine-slice test works differently: it switches reuse off and compares successive frames of a
 * single renderer.
 */
#include <functional>

#include "engine/render/frame_reuse.h"
#include "tests/render_fixture.h"

using namespace render_test;
using engine::render::RectF;

namespace {

// The same scene drawn by a second renderer that draws every frame whole.
struct FrameReuseFixture : RenderFixture {
    render::Renderer whole{RenderCfg(), engine.log()};
    // `renderer` keeps its default, and the tests read its reuse() counters; switching it off as
    // well would leave two whole frames to compare.
    FrameReuseFixture() { whole.SetFrameReuse(false); }

    // Both renderers get the same drawer, so a variable it captures by reference moves the overlay
    // in both.
    void AddOverlayToBoth(const render::Renderer::OverlayDrawer& draw) {
        renderer.AddOverlay(draw);
        whole.AddOverlay(draw);
    }
    /// Pixels that differ between the reused frame and the whole one.
    long DrawBoth() {
        // The comparison is exact, without Near's tolerance, so 0 means identical frames. The
        // loops run over the first frame's size and read the second at the same places, so both
        // renderers must have the same size.
        renderer.Draw(engine.scene());
        whole.Draw(engine.scene());
        auto a = renderer.CaptureFrame();
        auto b = whole.CaptureFrame();
        long differ = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                differ += !(PixelAt(a.get(), x, y) == PixelAt(b.get(), x, y));
        return differ;
    }
};

}  // namespace

TEST_F(FrameReuseFixture, ReusedFramesMatchFramesDrawnWholeThroughChanges) {
    auto* back =
        AddSprite("back", {.art = "render/square", .size = {5, 10}, .color = {0.2f, 0.4f, 0.6f, 1}},
                  {0, 0, 0});
    // See-through on purpose: painted again over its own old pixels, red at 0.5 would cover 0.75
    // of what lies below, so a redraw that does not first restore the background shows up as a
    // difference.
    auto* mid = AddSprite(
        "mid",
        {.art = "render/square", .size = {2, 2}, .color = {1, 0, 0, 0.5f}, .sortingOrder = 1},
        {0, 0, 0});
    auto* top = AddSprite(
        "top",
        {.art = "render/square", .size = {1, 1}, .color = {0, 1, 0, 0.7f}, .sortingOrder = 2},
        {1, 1, 0});
    // Stretched slices sample differently when cut: a change over part of them redraws them whole.
    AddSprite("panel",
              {.art = "render/split",
               .size = {3, 2},
               .color = {1, 1, 1, 0.8f},
               .sortingOrder = 1,
               .nineSlice = {6, 6, 6, 6}},
              {0.5f, 1.2f, 0});
    // Starts hidden. Its order of 1 lies below top's 2, so switching it on later puts a new draw
    // among the old ones rather than at the end.
    auto* extra = AddSprite(
        "extra",
        {.art = "render/square", .size = {0.5f, 0.5f}, .color = {1, 0, 1, 0.6f}, .sortingOrder = 1},
        {-1.5f, -3, 0});
    extra->node().SetActive(false);
    float bar = 20;
    // `bar` is captured by reference, which is how a later step moves the overlay. The bar would
    // reach x = 190, but the clip cuts it at 150.
    AddOverlayToBoth([&](render::RenderContext& ctx) {
        render::ClipScope clip(ctx, {0, 0, 150, 400});
        ctx.FillRect({10, bar, 180, 30}, {1, 1, 0, 0.6f});
    });

    struct Step {
        const char* what;
        std::function<void()> change;
        // Set on steps where nothing moved since the last frame: there the reusing renderer must
        // report a skipped frame besides showing the right pixels.
        bool unchanged = false;
    };
    const std::vector<Step> steps = {
        {"first frame", [] {}},
        {"the rasters settle at their sizes", [] {}},
        {"nothing", [] {}, true},
        {"top moves",
         [&] {
             top->node().SetPosition({-1, 2, 0});
         }},
        {"nothing again", [] {}, true},
        {"the overlay moves", [&] { bar = 200; }},
        {"the middle turns", [&] { mid->node().SetLocalRotation(30); }},
        {"the middle turns on", [&] { mid->node().SetLocalRotation(31); }},
        {"the back is tinted",
         [&] {
             back->SetTint({0.9f, 0.3f, 0.1f, 1});
         }},
        {"a draw comes in the middle", [&] { extra->node().SetActive(true); }},
        {"it moves",
         [&] {
             extra->node().SetPosition({-1, -2.5f, 0});
         }},
        {"it goes again", [&] { extra->node().SetActive(false); }},
        {"top hides", [&] { top->node().SetActive(false); }},
        {"top shows", [&] { top->node().SetActive(true); }},
        {"the clear colour changes",
         [&] {
             renderer.SetClearColor(Color::FromHex("#102030"));
             whole.SetClearColor(Color::FromHex("#102030"));
             // The back covers the whole view (5 x 10 units at 40 px is 200 x 400), so it has to
             // go before the new clear colour can be seen.
             back->node().SetActive(false);
         }},
        {"still", [] {}, true},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(DrawBoth(), 0) << s.what;
        if (s.unchanged) {
            EXPECT_TRUE(renderer.reuse()->skippedLastFrame()) << s.what;
        }
    }
    // A new size starts afresh.
    renderer.Resize(100, 200);
    whole.Resize(100, 200);
    EXPECT_EQ(DrawBoth(), 0);
}

TEST_F(FrameReuseFixture, OnlyWhereAPieceMovedIsDrawnAgain) {
    AddSprite("back", {.art = "render/square", .size = {5, 10}, .color = {0.2f, 0.4f, 0.6f, 1}},
              {0, 0, 0});
    AddSprite("still", {.art = "render/square", .size = {1, 1}, .sortingOrder = 1}, {-1, 0, 0});
    auto* moving = AddSprite(
        "moving",
        {.art = "render/square", .size = {1, 1}, .color = {1, 0, 0, 0.5f}, .sortingOrder = 2},
        {0, 0, 0});
    for (int frame = 0; frame < 12; ++frame) {
        // Each step is 0.1 units, 4 pixels, so the old and new places overlap and the see-through
        // square would show it if either were blended twice.
        moving->node().SetPosition({0, frame * 0.1f, 0});
        EXPECT_EQ(DrawBoth(), 0) << "frame " << frame;
    }
    // Its old and new places, a few pixels of a 200 x 400 frame.
    EXPECT_GT(renderer.reuse()->redrawnLastFrame(), 0);
    // The counter describes the last frame of the loop. A 40 px square moved by 4 px touches about
    // 40 x 44 = 1760 pixels, well under the limit of 8000.
    EXPECT_LT(renderer.reuse()->redrawnLastFrame(), 200 * 400 / 10);
}

TEST_F(RenderFixture, ANineSliceAtRestIsComposedOnceAndLooksTheSame) {
    AddSprite("back", {.art = "render/square", .size = {5, 10}, .color = {0.2f, 0.4f, 0.6f, 1}},
              {0, 0, 0});
    AddSprite("panel",
              {.art = "render/split",
               .size = {3.3f, 2.1f},
               .color = {1, 0.8f, 0.9f, 0.8f},
               .sortingOrder = 1,
               .nineSlice = {6, 6, 6, 6}},
              {0.4f, 1.2f, 0});
    // With reuse on, the second, unchanged frame could be skipped and would not reach the slice
    // cache at all.
    renderer.SetFrameReuse(false);
    auto sliced = Frame();
    ASSERT_NE(renderer.slices(), nullptr) << "headless draws in software";
    EXPECT_EQ(renderer.slices()->made(), 0) << "a layout seen once is drawn slice by slice";
    auto composed = Frame();
    EXPECT_EQ(renderer.slices()->made(), 1);
    // The first frame was drawn slice by slice and the second from the composed copy, so this
    // compares the two ways of drawing.
    int differ = 0;
    for (int y = 0; y < sliced->h; ++y)
        for (int x = 0; x < sliced->w; ++x)
            differ += !(PixelAt(sliced.get(), x, y) == PixelAt(composed.get(), x, y));
    EXPECT_EQ(differ, 0);
    Frame();
    EXPECT_EQ(renderer.slices()->made(), 1) << "kept";
}
