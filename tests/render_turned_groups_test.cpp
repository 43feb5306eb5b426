// Layers turned together (a cup's body, glass and lid swaying as one) are drawn as one image
// turned once: the picture must be the one drawing each layer turned gives.
#include <cmath>

#include "engine/render/turned_groups.h"
#include "tests/render_fixture.h"

using namespace render_test;

namespace {

struct TurnedGroupsTest : RenderFixture {
    Node* cup = nullptr;
    render::Sprite *glass = nullptr, *lid = nullptr;
    void SetUp() override {
        cup = &engine.scene().CreateNode("cup");
        cup->SetPosition({0.1f, 0.2f, 0});
        auto layer = [&](const char* name, const char* art, Vec2 size, Vec3 at, int order) {
            Node& n = engine.scene().CreateNode(name, cup);
            n.SetLocalPosition(at);
            return n.AddComponent<render::Sprite>(
                render::SpriteDef{.art = art, .size = size, .sortingOrder = order});
        };
        layer("body", "render/split", {3, 1.5f}, {0, 0, 0}, 0);
        glass = layer("glass", "render/half_orange", {3, 1.5f}, {0, 0, 0}, 1);
        lid = layer("lid", "render/half_orange", {2, 1}, {0.3f, 0.8f, 0}, 2);
        lid->SetTint({1, 1, 1, 0.6f});
    }
    int Made() { return renderer.groups()->made(); }
    /// A point given in the cup's own units, on the screen.
    Vec2 OnCup(Vec2 local) {
        const float rad = cup->localRotation() * 3.14159265f / 180;
        return {0.1f + local.x * std::cos(rad) - local.y * std::sin(rad),
                0.2f + local.x * std::sin(rad) + local.y * std::cos(rad)};
    }
};

// Inside the layers off by a level or two from rounding; along their edges by more, where a
// layer lands up to a pixel from where turning it on its own puts it. A layer out of place
// shows as a band of large differences.
void ExpectLooksTheSame(SDL_Surface* a, SDL_Surface* b) {
    int off = 0, far = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            off += !Near(PixelAt(a, x, y), PixelAt(b, x, y), 2);
            far += !Near(PixelAt(a, x, y), PixelAt(b, x, y), 96);
        }
    EXPECT_LE(off, 1000) << "of the 120 x 60 + 80 x 40 pixels of art, about its edges";
    EXPECT_EQ(far, 0);
}

}  // namespace

TEST_F(TurnedGroupsTest, LayersTurnedTogetherAreDrawnAsOneImageThatLooksLikeTheLayers) {
    cup->SetLocalRotation(14);
    Frame();  // the art comes in
    auto layered = Frame();
    ASSERT_NE(renderer.groups(), nullptr) << "headless draws in software";
    EXPECT_EQ(Made(), 0) << "a run seen once is drawn layer by layer";
    auto one = Frame();
    EXPECT_EQ(Made(), 1);
    ExpectLooksTheSame(layered.get(), one.get());
    // The lid's faded orange over the white page, the glass's over the body's blue.
    EXPECT_TRUE(Near(WorldPixel(one.get(), OnCup({0.3f, 1.15f})), Rgb(255, 217, 178), 4))
        << WorldPixel(one.get(), OnCup({0.3f, 1.15f}));
    EXPECT_TRUE(Near(WorldPixel(one.get(), OnCup({-0.7f, -0.3f})), Rgb(128, 64, 128), 4))
        << WorldPixel(one.get(), OnCup({-0.7f, -0.3f}));
    // The image does not depend on the angle: one serves the whole sway.
    for (float deg : {-9.0f, 3.5f, 14.0f}) {
        cup->SetLocalRotation(deg);
        Frame();
    }
    EXPECT_EQ(Made(), 1);
}

TEST_F(TurnedGroupsTest, ADrawBetweenTheLayersOrALayerAnimatingKeepsThemApart) {
    cup->SetLocalRotation(-8);
    // Drawn upright between the body and the glass: those two cannot be one image.
    AddSprite("between", {.art = "render/square", .size = {0.5f, 0.5f}, .sortingOrder = 1},
              {0.1f, 0.2f, 0});
    glass->SetSortingOrder(2);
    lid->SetSortingOrder(3);
    Frame();
    auto first = Frame();
    auto second = Frame();
    EXPECT_EQ(Made(), 1) << "the glass and the lid still turn as one";
    ExpectLooksTheSame(first.get(), second.get());
    EXPECT_TRUE(Near(WorldPixel(second.get(), {0.1f, 0.2f}), Rgb(255, 192, 128), 4))
        << "the square under the glass: " << WorldPixel(second.get(), {0.1f, 0.2f});

    // A fading lid changes the image every frame: drawn layer by layer while it does.
    for (float a : {0.5f, 0.4f, 0.3f}) {
        lid->SetTint({1, 1, 1, a});
        Frame();
    }
    EXPECT_EQ(Made(), 1);
}
