#include <cmath>

#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "tests/render_fixture.h"
#include "tests/ui_fixture.h"

using namespace ui_test;
using engine::render::RectF;
using engine::ui::FillMethod;
using engine::ui::FillOrigin;
using engine::ui::Rect;
using engine::ui::RectDef;
using render_test::PixelAt;
using render_test::Rgb;

namespace {

float MeshArea(const ui::ImageMesh& m) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.local.size(); i += 3) {
        Vec2 a = m.local[i], b = m.local[i + 1], c = m.local[i + 2];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

}  // namespace

TEST(UiImageFill, LinearFillsClipTheRectAndTheSource) {
    const Rect r{-100, -50, 200, 100};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect local;
        RectF uv;  // texture fractions, y down
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Auto, 0.5f, {-100, -50, 100, 100}, {0, 0, 0.5f, 1}},
        {FillMethod::Horizontal,
         FillOrigin::Right,
         0.25f,
         {50, -50, 50, 100},
         {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, FillOrigin::Auto, 0.5f, {-100, -50, 200, 50}, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Vertical, FillOrigin::Top, 0.3f, {-100, 20, 200, 30}, {0, 0, 1, 0.3f}},
        {FillMethod::Horizontal, FillOrigin::Auto, 1.7f, r, {0, 0, 1, 1}},  // clamped
        {FillMethod::None, FillOrigin::Auto, 0.5f, r, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        ui::ImageQuad q = ui::LinearFill(r, c.method, c.origin, c.amount);
        EXPECT_NEAR(q.local.x, c.local.x, 1e-4);
        EXPECT_NEAR(q.local.y, c.local.y, 1e-4);
        EXPECT_NEAR(q.local.w, c.local.w, 1e-4);
        EXPECT_NEAR(q.local.h, c.local.h, 1e-4);
        EXPECT_NEAR(q.uv.x, c.uv.x, 1e-6);
        EXPECT_NEAR(q.uv.y, c.uv.y, 1e-6);
        EXPECT_NEAR(q.uv.w, c.uv.w, 1e-6);
        EXPECT_NEAR(q.uv.h, c.uv.h, 1e-6);
    }
    // Source pixels of a half fill of a 201-pixel-wide raster.
    SDL_Rect src = ui::SourcePixels({0, 0, 0.5f, 1}, 201, 100);
    EXPECT_EQ(src.w, 101);
    EXPECT_EQ(src.h, 100);
}

TEST(UiImageFill, RadialFillSweepsFromItsOriginSide) {
    const Rect r{0, 0, 200, 100};
    EXPECT_TRUE(ui::RadialFill(r, FillOrigin::Top, 0, true).local.empty());
    EXPECT_NEAR(MeshArea(ui::RadialFill(r, FillOrigin::Top, 1, true)), 200 * 100, 1);
    EXPECT_NEAR(MeshArea(ui::RadialFill(r, FillOrigin::Bottom, 0.5f, true)), 200 * 50, 1);

    // A quarter from the top, clockwise: the top-right quarter; counter-clockwise: top-left.
    ui::ImageMesh cw = ui::RadialFill(r, FillOrigin::Top, 0.25f, true);
    EXPECT_NEAR(MeshArea(cw), 100 * 50, 1);
    for (Vec2 p : cw.local) EXPECT_TRUE(p.x >= 100 - 1e-3 && p.y >= 50 - 1e-3);
    ui::ImageMesh ccw = ui::RadialFill(r, FillOrigin::Top, 0.25f, false);
    for (Vec2 p : ccw.local) EXPECT_TRUE(p.x <= 100 + 1e-3 && p.y >= 50 - 1e-3);
    // Texture fractions follow the points (y down).
    for (size_t i = 0; i < cw.local.size(); ++i) {
        EXPECT_NEAR(cw.uv[i].x, cw.local[i].x / 200, 1e-5);
        EXPECT_NEAR(cw.uv[i].y, 1 - cw.local[i].y / 100, 1e-5);
    }
}

TEST_F(UiFixture, NativeSizeAndPreserveAspectUseTheArtsOwnSize) {
    engine.ui().SetAssetRoot(std::string(MIXCUP_SOURCE_DIR) + "/tests/data");
    Node& n = ui::CreateElement(scene(), "art", &canvas, RectDef::At({0.5f, 0.5f}, {}, {10, 10}));
    auto* img = n.AddComponent<ui::Image>(ui::ImageDef{.sprite = "render/split"});
    img->SetNativeSize();  // 200 × 100 in the file
    EXPECT_EQ(n.GetComponent<ui::RectTransform>()->sizeDelta(), Vec2(200, 100));

    img->SetPreserveAspect(true);
    ui::ImageQuad q = img->VisibleQuad({-100, -100, 200, 200});
    EXPECT_FLOAT_EQ(q.local.w, 200);
    EXPECT_FLOAT_EQ(q.local.h, 100);
    EXPECT_FLOAT_EQ(q.local.y, -50);  // centred by the pivot
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    EXPECT_FLOAT_EQ(img->VisibleQuad({-100, -100, 200, 200}).local.w, 100);
}

namespace {

// A 270 × 480 screen (a quarter of the reference scale) drawn by a headless renderer over the
// test art; the UI draws through the renderer's overlay hook as in a real run.
struct UiDrawFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c = UiFixture::Config();
        c.width = 270;
        c.height = 480;
        return c;
    }
    static render::RenderConfig RenderCfg() {
        render::RenderConfig r;
        r.width = 270;
        r.height = 480;
        r.assetRoot = std::string(MIXCUP_SOURCE_DIR) + "/tests/data";
        r.clearColor = Color::White();
        return r;
    }
    Engine engine{Config()};
    render::Renderer renderer{RenderCfg(), engine.log()};
    UiDrawFixture() {
        renderer.AddOverlay([this](render::RenderContext& ctx) { engine.ui().Draw(ctx); });
        engine.ui().SetAssetRoot(RenderCfg().assetRoot);
    }
    ~UiDrawFixture() override { std::filesystem::remove_all(Config().dataDir); }
    ui::Image* Add(Node& parent, RectDef rect, ui::ImageDef def) {
        Node& n = ui::CreateElement(engine.scene(), "img", &parent, rect);
        return n.AddComponent<ui::Image>(std::move(def));
    }
};

}  // namespace

TEST_F(UiDrawFixture, CanvasesDrawFillsInOrderOverTheWorld) {
    Scene& s = engine.scene();
    Node& hi = ui::CreateCanvas(s, "hi", 5);
    Node& lo = ui::CreateCanvas(s, "lo", 1);  // enabled later, but lower
    engine.scene().Begin();

    // Half of the split art: its blue left half shows, its green right half does not.
    Add(lo, RectDef::At({0.5f, 0.5f}, {0, 0}, {800, 400}),
        {.sprite = "render/split", .fillMethod = FillMethod::Horizontal, .fillAmount = 0.5f});
    // A quarter sweep of a plain black square from the top, clockwise.
    Add(lo, RectDef::At({0, 1}, {40, -40}, {400, 400}),
        {.color = {0, 0, 0, 1},
         .fillMethod = FillMethod::Radial360,
         .fillOrigin = FillOrigin::Top,
         .fillAmount = 0.25f});
    // The same corner in both canvases: the higher sort order wins.
    Add(hi, RectDef::At({0, 0}, {40, 40}, {400, 400}), {.color = {1, 0, 0, 1}});
    Add(lo, RectDef::At({0, 0}, {40, 40}, {400, 400}), {.color = {0, 1, 0, 1}});
    // Siblings: the later one on top.
    Add(lo, RectDef::At({1, 0}, {-40, 40}, {400, 400}), {.color = {1, 1, 0, 1}});
    Add(lo, RectDef::At({1, 0}, {-40, 40}, {400, 400}), {.color = {0, 0, 1, 1}});

    renderer.Draw(s);
    auto f = renderer.CaptureFrame();
    ASSERT_TRUE(f);
    // The split art covers (35..235, 190..290); its red top bar is 20 px.
    EXPECT_EQ(PixelAt(f.get(), 85, 250), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(f.get(), 185, 250), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(f.get(), 85, 195), Rgb(255, 0, 0));
    // The radial square covers (10..110, 10..110).
    EXPECT_EQ(PixelAt(f.get(), 85, 35), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(f.get(), 35, 35), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(f.get(), 85, 85), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(f.get(), 60, 420), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(f.get(), 210, 420), Rgb(0, 0, 255));
}

TEST_F(UiDrawFixture, TurnedArtAndTextDrawWhereTheLayoutPutsThem) {
    Scene& s = engine.scene();
    Node& c = ui::CreateCanvas(s, "c");
    s.Begin();
    // The split art turned a quarter counter-clockwise: its blue left half ends up below.
    ui::Image* art =
        Add(c, RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 200}), {.sprite = "render/split"});
    art->node().SetLocalRotation(90);
    Node& label = ui::CreateElement(s, "label", &c, RectDef::At({0.5f, 1}, {0, -40}, {800, 160}));
    label.AddComponent<ui::Text>(
        ui::TextDef{.text = "HELLO", .fontSize = 120, .bold = true, .color = {0, 0, 0, 1}});

    renderer.Draw(s);
    auto f = renderer.CaptureFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(PixelAt(f.get(), 135, 255), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(f.get(), 135, 225), Rgb(0, 255, 0));
    EXPECT_EQ(PixelAt(f.get(), 114, 270), Rgb(255, 0, 0));  // the top bar now runs on the left
    EXPECT_EQ(PixelAt(f.get(), 156, 270), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(f.get(), 100, 240), Rgb(255, 255, 255));  // turned away from here
    // The label's box is (35..235, 10..50): some of its pixels are dark, none outside.
    int dark = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 35; x < 235; ++x)
            if (PixelAt(f.get(), x, y).r < 100) ++dark;
    EXPECT_GT(dark, 50);
    EXPECT_EQ(PixelAt(f.get(), 20, 30), Rgb(255, 255, 255));
}

TEST_F(UiDrawFixture, APlainBackdropIsRedrawnOnlyAroundWhatMovesOverIt) {
    render::Renderer whole{RenderCfg(), engine.log()};
    whole.SetFrameReuse(false);
    whole.AddOverlay([this](render::RenderContext& ctx) { engine.ui().Draw(ctx); });
    Scene& s = engine.scene();
    Node& c = ui::CreateCanvas(s, "c");
    s.Begin();
    Add(c, RectDef::Stretch(), {.color = {0.1f, 0.2f, 0.3f, 0.6f}});
    ui::Image* dot = Add(c, RectDef::At({0.5f, 0.5f}, {0, 0}, {80, 80}), {.color = {1, 1, 0, 1}});
    for (int frame = 0; frame < 6; ++frame) {
        dot->node().GetComponent<ui::RectTransform>()->SetAnchoredPosition(
            {frame * 10.0f, frame * 7.5f});
        renderer.Draw(s);
        whole.Draw(s);
        auto a = renderer.CaptureFrame(), b = whole.CaptureFrame();
        long differ = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                differ += !(PixelAt(a.get(), x, y) == PixelAt(b.get(), x, y));
        EXPECT_EQ(differ, 0) << "frame " << frame;
    }
    EXPECT_GT(renderer.reuse()->redrawnLastFrame(), 0);
    EXPECT_LT(renderer.reuse()->redrawnLastFrame(), 270 * 480 / 10);
    // Over the white clear colour: white * 0.4 + the colour * 0.6, to within the blend's rounding.
    auto f = renderer.CaptureFrame();
    EXPECT_TRUE(render_test::Near(PixelAt(f.get(), 20, 20), Rgb(117, 132, 148), 2))
        << PixelAt(f.get(), 20, 20);
}
