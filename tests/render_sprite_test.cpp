#include "engine/render/png_codec.h"
#include "tests/render_fixture.h"

using namespace render_test;
using engine::render::SpriteDef;

namespace {
const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};
}

TEST_F(RenderFixture, SpritesDrawInSortOrderWithTintAndAlphaAndTheScreenshotShowsIt) {
    // "square" is plain white art, so the tint is the colour seen.
    AddSprite("back",
              {.art = "render/square", .size = {2, 2}, .color = {0, 0, 1, 1}, .sortingOrder = 0},
              {1, 0, 0});
    AddSprite("front",
              {.art = "render/square", .size = {2, 2}, .color = {1, 0, 0, 1}, .sortingOrder = 1},
              {0, 0, 0});
    // Added later but ordered lower: drawn under the red one.
    AddSprite("under",
              {.art = "render/square", .size = {1, 1}, .color = {0, 1, 0, 1}, .sortingOrder = -1},
              {0, 0, 0});
    AddSprite("glass", {.art = "render/square", .size = {1, 1}, .color = {0, 1, 0, 0.5f}},
              {0, -3, 0});

    const std::string path = ::testing::TempDir() + "render_sorting.png";
    renderer.Draw(engine.scene());
    ASSERT_TRUE(renderer.Screenshot(path));
    std::string error;
    render::SurfacePtr shot = render::LoadPngFile(path, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->w, 200);
    EXPECT_EQ(shot->h, 400);

    EXPECT_EQ(WorldPixel(shot.get(), {0, 0}), kRed);      // red over green and blue
    EXPECT_EQ(WorldPixel(shot.get(), {0.5f, 0}), kRed);   // red over blue
    EXPECT_EQ(WorldPixel(shot.get(), {1.5f, 0}), kBlue);  // blue alone
    EXPECT_EQ(WorldPixel(shot.get(), {-1.5f, 0}), kWhite);
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0, -3}), {128, 255, 128}))
        << WorldPixel(shot.get(), {0, -3});
    std::filesystem::remove(path);
}

TEST_F(RenderFixture, EqualOrdersDrawInSceneOrderAndOnlyActiveEnabledSpritesDraw) {
    SpriteDef red{.art = "render/square", .size = {1, 1}, .color = {1, 0, 0, 1}};
    SpriteDef blue{.art = "render/square", .size = {1, 1}, .color = {0, 0, 1, 1}};
    AddSprite("first", red, {0, 2, 0});
    AddSprite("second", blue, {0, 2, 0});  // later in the scene: on top

    Node& parent = engine.scene().CreateNode("parent");
    Node& child = engine.scene().CreateNode("child", &parent);
    child.SetPosition({0, -2, 0});
    child.AddComponent<render::Sprite>(red);
    parent.SetActive(false);  // hides the child too

    auto* off = AddSprite("off", red, {1.5f, -2, 0});
    off->SetEnabled(false);

    auto frame = Frame();
    EXPECT_EQ(WorldPixel(frame.get(), {0, 2}), kBlue);
    EXPECT_EQ(WorldPixel(frame.get(), {0, -2}), kWhite);
    EXPECT_EQ(WorldPixel(frame.get(), {1.5f, -2}), kWhite);
    EXPECT_EQ(renderer.drawnLastFrame(), 2);
}

// "split" is blue on the left, green on the right, with a red bar along its top.
struct TurnCase {
    const char* name;
    float rotationDeg;
    Vec3 scale;
    bool flipX;
    Vec2 pivot;
    // Colours seen at points around the node (world offsets).
    Vec2 probeA;
    Rgb expectA;
    Vec2 probeB;
    Rgb expectB;
};

TEST_F(RenderFixture, SpritesTurnMirrorAndScaleAboutTheirPivot) {
    const TurnCase cases[] = {
        {"upright",
         0,
         {1, 1, 1},
         false,
         {0.5f, 0.5f},
         {-0.5f, -0.2f},
         kBlue,
         {0.5f, -0.2f},
         kGreen},
        {"top bar", 0, {1, 1, 1}, false, {0.5f, 0.5f}, {0, 0.45f}, kRed, {0.3f, -0.45f}, kGreen},
        {"flipX", 0, {1, 1, 1}, true, {0.5f, 0.5f}, {-0.5f, -0.2f}, kGreen, {0.5f, -0.2f}, kBlue},
        {"negative scale",
         0,
         {-1, 1, 1},
         false,
         {0.5f, 0.5f},
         {-0.5f, -0.2f},
         kGreen,
         {0.5f, -0.2f},
         kBlue},
        // A quarter turn counter-clockwise: the left half goes down, the top bar to the left.
        {"turn 90", 90, {1, 1, 1}, false, {0.5f, 0.5f}, {0.2f, -0.5f}, kBlue, {-0.45f, 0}, kRed},
        {"twice as big",
         0,
         {2, 2, 1},
         false,
         {0.5f, 0.5f},
         {-1.5f, -0.5f},
         kBlue,
         {1.5f, -0.5f},
         kGreen},
        // Pivot at the bottom-left corner: the whole sprite lies up and right of the node.
        {"corner pivot", 0, {1, 1, 1}, false, {0, 0}, {0.5f, 0.5f}, kBlue, {-0.2f, 0.5f}, kWhite},
    };
    Node& n = engine.scene().CreateNode("split");
    auto* s = n.AddComponent<render::Sprite>(SpriteDef{.art = "render/split", .size = {2, 1}});
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        n.SetLocalRotation(c.rotationDeg);
        n.SetLocalScale(c.scale);
        s->SetFlip(c.flipX, false);
        s->SetPivot(c.pivot);
        auto frame = Frame();
        EXPECT_EQ(WorldPixel(frame.get(), c.probeA), c.expectA);
        EXPECT_EQ(WorldPixel(frame.get(), c.probeB), c.expectB);
    }
}

TEST_F(RenderFixture, NativeSizeComesFromTheArtAtItsPixelsPerUnit) {
    // split.svg is 200 × 100 art pixels; at 100 px per unit that is 2 × 1 world units.
    auto* s = AddSprite("native", {.art = "render/split", .pixelsPerUnit = 100}, {0, 0, 0});
    EXPECT_EQ(s->ResolvedSize(renderer.textures()), Vec2(2, 1));
    s->SetSize({4, 0});  // height follows the aspect
    EXPECT_EQ(s->ResolvedSize(renderer.textures()), Vec2(4, 2));
    auto frame = Frame();
    EXPECT_EQ(WorldPixel(frame.get(), {-1.9f, -0.9f}), kBlue);
    EXPECT_EQ(WorldPixel(frame.get(), {1.9f, -0.9f}), kGreen);
    EXPECT_EQ(WorldPixel(frame.get(), {0, 1.1f}), kWhite);
}

TEST_F(RenderFixture, NineSliceSpriteKeepsItsCornersWhenStretched) {
    // frame.svg: 30 × 30 art, a 10 px red frame round a blue middle. At 40 px/unit and 20 art
    // px per unit, the borders are 20 screen pixels whatever the size.
    AddSprite(
        "panel",
        {.art = "render/frame", .size = {4, 2}, .pixelsPerUnit = 20, .nineSlice = {10, 10, 10, 10}},
        {0, 0, 0});
    auto frame = Frame();
    const Vec2 topLeft = renderer.camera().WorldToScreen({-2, 1});  // the panel's corner on screen
    auto at = [&](float dx, float dy) {
        return PixelAt(frame.get(), static_cast<int>(topLeft.x + dx),
                       static_cast<int>(topLeft.y + dy));
    };
    EXPECT_EQ(at(10, 10), kRed);   // corner
    EXPECT_EQ(at(18, 40), kRed);   // left edge, still 20 px thick
    EXPECT_EQ(at(30, 40), kBlue);  // middle, stretched
    EXPECT_EQ(at(80, 18), kRed);   // top edge
    EXPECT_EQ(at(80, 40), kBlue);
}
