// Copies the software renderer keeps of still art so that a turned or see-through draw costs
// about a plain copy: the picture must be the one the draw itself would give.
#include "engine/render/fade_copies.h"
#include "engine/render/rotation_cache.h"
#include "tests/render_fixture.h"

using namespace render_test;

namespace {

long Differing(SDL_Surface* a, SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) n += !(PixelAt(a, x, y) == PixelAt(b, x, y));
    return n;
}

}  // namespace

TEST_F(RenderFixture, LargeArtTurnedAgainIsCopiedFromAKeptTurnShowingTheSamePixels) {
    // 200 x 100 screen pixels: large enough to be turned by our own code, not the renderer's.
    auto* art = AddSprite("art", {.art = "render/split", .size = {5, 2.5f}}, {0, 0, 0});
    art->node().SetLocalRotation(20);
    renderer.SetFrameReuse(false);
    auto turned = Frame();
    ASSERT_NE(renderer.rotations(), nullptr) << "headless draws in software";
    EXPECT_EQ(renderer.rotations()->made(), 0) << "a turn seen once is drawn directly";
    auto copied = Frame();
    EXPECT_EQ(renderer.rotations()->made(), 1);
    EXPECT_EQ(Differing(turned.get(), copied.get()), 0);
    // Still the split art, turned: blue left of the centre, green right, white off its corners.
    EXPECT_EQ(WorldPixel(copied.get(), {-1.5f, -0.3f}), Rgb(0, 0, 255));
    EXPECT_EQ(WorldPixel(copied.get(), {1.5f, 0.3f}), Rgb(0, 255, 0));
    EXPECT_EQ(WorldPixel(copied.get(), {2.4f, -1.2f}), Rgb(255, 255, 255));
    Frame();
    EXPECT_EQ(renderer.rotations()->made(), 1) << "kept";
}

TEST_F(RenderFixture, OpaqueArtFadingInBlendsAsItsAlphaSaysFromOneKeptCopy) {
    auto* art = AddSprite("art", {.art = "render/split", .size = {5, 2.5f}}, {0, 0, 0});
    renderer.SetFrameReuse(false);
    for (float alpha : {0.4f, 0.7f, 0.9f}) {
        art->SetTint({1, 1, 1, alpha});
        auto f = Frame();
        // Over the white clear colour: each channel white * (1 - alpha) + art * alpha, to within
        // the blend's rounding.
        const int white = static_cast<int>(255 * (1 - alpha));
        EXPECT_TRUE(Near(WorldPixel(f.get(), {-1.5f, -0.3f}), Rgb(white, white, 255), 2))
            << alpha << ": " << WorldPixel(f.get(), {-1.5f, -0.3f});
        EXPECT_TRUE(Near(WorldPixel(f.get(), {1.5f, -0.3f}), Rgb(white, 255, white), 2)) << alpha;
        EXPECT_EQ(WorldPixel(f.get(), {0, 2}), Rgb(255, 255, 255)) << alpha;
    }
    ASSERT_NE(renderer.fades(), nullptr) << "headless draws in software";
    EXPECT_EQ(renderer.fades()->made(), 1) << "one copy serves every alpha";
    // Faded in: drawn opaque from the art itself, and the copy goes once it is idle.
    art->SetTint(Color::White());
    auto solid = Frame();
    EXPECT_EQ(WorldPixel(solid.get(), {-1.5f, -0.3f}), Rgb(0, 0, 255));
    for (long i = 0; i <= render::FadeCopies::kIdleFrames; ++i) renderer.Draw(engine.scene());
    EXPECT_EQ(renderer.fades()->bytes(), 0u);
}

TEST_F(RenderFixture, LargeArtStretchedAndTurnedLandsWhereItsCornersSay) {
    // Drawn from a raster of another size while it scales (a stamp coming in): turned here too.
    auto* art = AddSprite("art", {.art = "render/split", .size = {5, 2.5f}}, {0, 0, 0});
    renderer.SetFrameReuse(false);
    Frame();  // the raster at 200 x 100
    struct Case {
        float scale, degrees;
    };
    for (const Case c : {Case{1.3f, 15}, Case{0.7f, -25}, Case{1.6f, 90}}) {
        art->node().SetLocalScale({c.scale, c.scale, 1});
        art->node().SetLocalRotation(c.degrees);
        auto f = Frame();
        // A point of the art at (u, v) of its half-size, turned and scaled onto the screen.
        const auto at = [&](float u, float v) {
            const float rad = c.degrees * static_cast<float>(M_PI) / 180, cs = std::cos(rad),
                        sn = std::sin(rad);
            const float x = u * 2.5f * c.scale, y = v * 1.25f * c.scale;
            return WorldPixel(f.get(), {x * cs - y * sn, x * sn + y * cs});
        };
        EXPECT_EQ(at(-0.6f, -0.4f), Rgb(0, 0, 255)) << c.scale;
        EXPECT_EQ(at(0.6f, -0.4f), Rgb(0, 255, 0)) << c.scale;
        EXPECT_EQ(at(0, 0.9f), Rgb(255, 0, 0)) << c.scale;      // the top bar
        EXPECT_EQ(at(0, 1.1f), Rgb(255, 255, 255)) << c.scale;  // just off it
    }
}
