/*
 * Checks text drawing from two sides: dark pixels counted in rendered frames, and the textures,
 * sizes and scales that renderer.texts() hands back. The cache tests draw no frames; they call
 * EndFrame themselves, since ageing and settling go by frames. What a Layout call returns there
 * depends on the sizes asked for in the frames before it, so the order of calls matters.
 */
#include "engine/render/text_sprite.h"
#include "tests/render_fixture.h"

using namespace render_test;
using engine::render::HAlign;
using engine::render::RectF;
using engine::render::TextStyle;
using engine::render::VAlign;

namespace {
/// Pixels inside `box` darker than mid-grey.
int DarkPixels(SDL_Surface* s, RectF box) {
    int n = 0;
    // Edges are cut to whole pixels and the far ones left out: the box {20, 20, 160, 60} covers x
    // 20 to 179 and y 20 to 79. The red channel alone decides, which is enough for black text on a
    // white page.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
            if (PixelAt(s, x, y).r < 128) ++n;
    return n;
}
}  // namespace

TEST_F(RenderFixture, TextDrawsInsideItsBoxAtItsAlignment) {
    const RectF box{20, 20, 160, 60};
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                   Case{HAlign::Right, VAlign::Bottom}}) {
        RectF drawn;
        const int id = renderer.AddOverlay([&](render::RenderContext& ctx) {
            TextStyle style{
                .sizePx = 24, .bold = true, .color = {0, 0, 0, 1}, .hAlign = c.h, .vAlign = c.v};
            drawn = ctx.DrawText("Mix 42", box, style);
        });
        auto frame = Frame();
        // The overlay runs inside Frame() and fills drawn through a reference. It has to go before
        // the next pass, or the old text would be drawn again with references to locals that no
        // longer exist.
        renderer.RemoveOverlay(id);
        EXPECT_GT(DarkPixels(frame.get(), box), 50);
        // Rows 100 to 399, starting 20 pixels below the box's bottom edge at 80.
        EXPECT_EQ(DarkPixels(frame.get(), {0, 100, 200, 300}), 0);  // nothing outside
        if (c.h == HAlign::Left) {
            EXPECT_EQ(drawn.x, box.x);
        } else if (c.h == HAlign::Right) {
            EXPECT_EQ(drawn.x + drawn.w, box.x + box.w);
        } else {
            EXPECT_NEAR(drawn.x + drawn.w / 2, box.x + box.w / 2, 1);
        }
        if (c.v == VAlign::Top) {
            EXPECT_EQ(drawn.y, box.y);
        } else if (c.v == VAlign::Bottom) {
            EXPECT_EQ(drawn.y + drawn.h, box.y + box.h);
        }
    }
}

TEST_F(RenderFixture, AutoShrinkFitsALongTextAndWrapBreaksIt) {
    const std::string text = "Not enough money for this lid";
    auto& texts = renderer.texts();
    TextStyle style{.sizePx = 40, .autoShrink = true, .minSizePx = 8};
    auto fitted = texts.Layout(text, 150, 50, style);
    ASSERT_TRUE(fitted.texture);
    EXPECT_LT(fitted.sizePx, 40);
    EXPECT_LE(fitted.texture->width(), 150);
    // The next size up would not have fitted: shrink went only as far as needed.
    EXPECT_GT(texts.Measure(text, fitted.sizePx + 1, false).x, 150);

    // The style still asks for 40 pixels; only the way of fitting changes, so the taller box
    // leaves room for lines at full size.
    style.autoShrink = false;
    style.wrap = true;
    auto wrapped = texts.Layout(text, 150, 400, style);
    ASSERT_TRUE(wrapped.texture);
    EXPECT_LE(wrapped.texture->width(), 150);
    // The one pixel of slack lets a texture of exactly two line heights pass.
    EXPECT_GT(wrapped.texture->height(), 2 * texts.Measure("N", 40, false).y - 1);  // several lines
}

TEST_F(RenderFixture, TextTexturesAreCachedPerStringAndSize) {
    auto& texts = renderer.texts();
    auto a = texts.Get("Level 7", 30, true);
    // String, size and boldness together pick the texture: the same three give the same one back,
    // and a change of string or boldness gives another.
    EXPECT_EQ(texts.Get("Level 7", 30, true).texture, a.texture);
    EXPECT_NE(texts.Get("Level 7", 30, false).texture, a.texture);
    EXPECT_NE(texts.Get("Level 8", 30, true).texture, a.texture);
    EXPECT_FALSE(texts.Get("", 30, true).texture);
    // Unused entries age out; used ones stay.
    for (int i = 0; i < 400; ++i) {
        texts.Get("Level 7", 30, true);
        texts.EndFrame();
    }
    // Only the bold "Level 7" was asked for in each of the 400 frames; its regular twin and "Level
    // 8" must be gone.
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(RenderFixture, ATextChangingSizeEveryFrameIsDrawnFromANearbyRasterUntilItRests) {
    auto& texts = renderer.texts();
    TextStyle style{.sizePx = 34, .bold = true};
    const int made = texts.made();
    // A label popping in: a new size each frame.
    for (int size = 34; size <= 41; ++size) {
        style.sizePx = static_cast<float>(size);
        const render::TextImage img = texts.Layout("NEXT", 300, 100, style);
        ASSERT_TRUE(img.texture);
        // sizePx reports the size asked for even when the texture was rendered at another; scale
        // makes up the difference, so width times scale is what shows on screen.
        EXPECT_EQ(img.sizePx, size);
        // About the size asked, from a raster of a size near it.
        const float exact = texts.Measure("NEXT", size, true).x;
        EXPECT_NEAR(static_cast<float>(img.texture->width()) * img.scale, exact, exact * 0.13f)
            << size;
        texts.EndFrame();
    }
    EXPECT_LE(texts.made() - made, 2) << "a raster now and then, not one a frame";
    // At rest: rendered at exactly its size, and kept.
    const render::TextImage rest = texts.Layout("NEXT", 300, 100, style);
    // The style still holds 41 from the loop's last pass, so this is the second frame in a row at
    // that size, which counts as rest.
    EXPECT_EQ(rest.scale, 1.0f);
    EXPECT_EQ(rest.texture, texts.Get("NEXT", 41, true).texture);
    texts.EndFrame();
    EXPECT_EQ(texts.Layout("NEXT", 300, 100, style).texture, rest.texture);
    texts.EndFrame();
    // A frame drawn on demand shows every text settled, even at a size never asked before.
    texts.SetAllStill(true);
    style.sizePx = 37;
    EXPECT_EQ(texts.Layout("NEXT", 300, 100, style).scale, 1.0f);
}

TEST_F(RenderFixture, TextSpriteDrawsAtItsNodeInTheWorld) {
    Node& n = engine.scene().CreateNode("label");
    n.SetPosition({0, 3, 0});
    n.AddComponent<render::TextSprite>(
        render::TextSpriteDef{.text = "+10", .size = 0.8f, .color = {0, 0, 0, 1}, .bold = true});
    auto frame = Frame();
    const Vec2 at = renderer.camera().WorldToScreen({0, 3});
    EXPECT_GT(DarkPixels(frame.get(), {at.x - 40, at.y - 20, 80, 40}), 30);
    // The height is chosen so that the region ends at row 400 wherever the label lands: at.y + 40
    // plus 400 - at.y - 40.
    EXPECT_EQ(DarkPixels(frame.get(), {0, at.y + 40, 200, 400 - at.y - 40}), 0);
}
