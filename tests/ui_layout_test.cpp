/*
 * Checks where UI elements land in window pixels, with screenRect measured from the top-left
 * corner and y down, while anchors, pivots and offsets run y up. The canvas is laid out against a
 * 1080-wide reference, so a 540-wide window halves the lengths and a taller one only adds height.
 * The tests change the window, the node transform or the safe area and read the rect back at once,
 * with no frame run in between. The last one also sets positions from world and window points.
 */
#include <cmath>

#include "engine/ui/safe_area.h"
#include "engine/ui/screen_space.h"
#include "tests/ui_fixture.h"

using namespace ui_test;
using engine::render::RectF;
using engine::ui::RectDef;

namespace {

// A mismatch does not stop the test, so one run reports all the wrong screens; what tells them
// apart.
void ExpectRect(const RectF& got, const RectF& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
    EXPECT_NEAR(got.w, want.w, 0.01) << what;
    EXPECT_NEAR(got.h, want.h, 0.01) << what;
}

}  // namespace

TEST_F(UiFixture, AnchorsAndPivotsPlaceElementsOnEveryScreen) {
    struct Case {
        const char* name;
        RectDef rect;
        RectF at1920, at960, at2340;  // 1080x1920, 540x960, 1080x2340
    };
    // Worked for the off-centre pivot at 1080x1920: the pivot sits at (540 + 10, 960 - 20) = (550,
    // 940) from the bottom-left, so the left edge is 550 - 0.25 * 200 = 500 and the top edge 940 +
    // 0.25 * 100 = 965, which is 1920 - 965 = 955 down the window.
    const Case cases[] = {
        {"centred",
         RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}),
         {440, 910, 200, 100},
         {220, 455, 100, 50},
         {440, 1120, 200, 100}},
        {"top right corner",
         RectDef::At({1, 1}, {-20, -40}, {300, 150}),
         {760, 40, 300, 150},
         {380, 20, 150, 75},
         {760, 40, 300, 150}},
        {"stretched with insets",
         RectDef::Stretch(10, 20, 30, 40),
         {10, 40, 1040, 1860},
         {5, 20, 520, 930},
         {10, 40, 1040, 2280}},
        {"bottom bar",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 200}},
         {50, 1620, 980, 200},
         {25, 810, 490, 100},
         {50, 2040, 980, 200}},
        {"off-centre pivot",
         RectDef::At({0.5f, 0.5f}, {0.25f, 0.75f}, {10, -20}, {200, 100}),
         {500, 955, 200, 100},
         {250, 477.5f, 100, 50},
         {500, 1165, 200, 100}},
    };
    // Keeps the order of cases: the loop below pairs rts[i] with cases[i], and the child hangs
    // under rts[1], the top right panel.
    std::vector<ui::RectTransform*> rts;
    for (const Case& c : cases)
        rts.push_back(
            ui::CreateElement(scene(), c.name, &canvas, c.rect).GetComponent<ui::RectTransform>());
    // A child laid out in the top-right panel's rect.
    auto* child = ui::CreateElement(scene(), "child", &rts[1]->node(),
                                    RectDef::At({0, 0}, {10, 10}, {50, 50}))
                      .GetComponent<ui::RectTransform>();

    struct Screen {
        int w, h;
        RectF Case::*want;
        RectF child;
    };
    for (Screen s : {Screen{1080, 1920, &Case::at1920, {770, 130, 50, 50}},
                     Screen{540, 960, &Case::at960, {385, 65, 25, 25}},
                     Screen{1080, 2340, &Case::at2340, {770, 130, 50, 50}}}) {
        engine.Resize(s.w, s.h);
        std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (size_t i = 0; i < std::size(cases); ++i)
            ExpectRect(rts[i]->screenRect(), cases[i].*s.want, screen + " " + cases[i].name);
        // At 1080x1920 the panel's bottom-left corner is (760, 190), so the offset of 10 and the
        // height of 50 put the child's top at 190 - 10 - 50 = 130.
        ExpectRect(child->screenRect(), s.child, screen + " child");
    }
}

TEST_F(UiFixture, NodeScaleAndRotationApplyAboutThePivot) {
    Node& n = ui::CreateElement(scene(), "pop", &canvas,
                                RectDef::At({0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}));
    auto* rt = n.GetComponent<ui::RectTransform>();
    ExpectRect(rt->screenRect(), {540, 860, 200, 100}, "rest");
    n.SetLocalScale({2, 2, 1});
    ExpectRect(rt->screenRect(), {540, 760, 400, 200}, "scaled from its bottom-left pivot");
    n.SetLocalScale({1, 1, 1});
    n.SetLocalRotation(90);
    // The quarter turn sends the width up and the height to the left, so the box around the
    // element is 100 wide and ends at the pivot's x of 540.
    ExpectRect(rt->screenRect(), {440, 760, 100, 200}, "turned a quarter about the pivot");
    // Scale on a parent carries down to its children.
    n.SetLocalRotation(0);
    Node& kid = ui::CreateElement(scene(), "kid", &n, RectDef::Stretch());
    n.SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(kid.GetComponent<ui::RectTransform>()->screenRect(), {540, 910, 100, 50}, "kid");
}

TEST_F(UiFixture, SafeAreaPanelFitsTheInsetsAndFollowsChanges) {
    // The centre anchor and 1x1 size must not survive: SafeArea replaces them with stretched
    // anchors.
    Node& safe = ui::CreateElement(scene(), "safe", &canvas, RectDef::At({0.5f, 0.5f}, {}, {1, 1}));
    safe.AddComponent<ui::SafeArea>();
    Node& top =
        ui::CreateElement(scene(), "top", &safe, RectDef::At({0.5f, 1}, {0, 0}, {100, 100}));
    auto* safeRt = safe.GetComponent<ui::RectTransform>();
    auto* topRt = top.GetComponent<ui::RectTransform>();

    ExpectRect(safeRt->screenRect(), {0, 0, 1080, 1920}, "whole screen");
    EXPECT_EQ(safeRt->anchorMin(), Vec2(0, 0));
    EXPECT_EQ(safeRt->anchorMax(), Vec2(1, 1));

    engine.Resize(1080, 2340);
    engine.SetSafeArea({.left = 0, .top = 100, .right = 0, .bottom = 50});
    ExpectRect(safeRt->screenRect(), {0, 100, 1080, 2190}, "notch and home bar");
    ExpectRect(topRt->screenRect(), {490, 100, 100, 100}, "hangs from the safe top");

    engine.Resize(540, 1170);
    // Insets are window pixels, not reference units: at half scale the width is still 540 - 20 -
    // 40 = 480.
    engine.SetSafeArea({.left = 20, .top = 60, .right = 40, .bottom = 0});
    ExpectRect(safeRt->screenRect(), {20, 60, 480, 1110}, "after a change");
}

TEST_F(UiFixture, ElementPositionsConvertToTheWorldAndBack) {
    engine.Resize(540, 960);  // 96 px per world unit
    Node& n =
        ui::CreateElement(scene(), "coins", &canvas, RectDef::At({1, 1}, {-100, -100}, {80, 80}));
    auto* rt = n.GetComponent<ui::RectTransform>();
    // Pivot at reference (980, 1820) = window (490, 50).
    Vec3 w = rt->worldPosition();
    EXPECT_NEAR(w.x, (490 - 270) / 96.0f, 1e-4);
    EXPECT_NEAR(w.y, (480 - 50) / 96.0f, 1e-4);

    rt->SetWorldPosition({-1, 2, 0});
    Vec2 px = ui::WorldToScreen(engine, {-1, 2, 0});
    EXPECT_NEAR(rt->screenPosition().x, px.x, 1e-3);
    EXPECT_NEAR(rt->screenPosition().y, px.y, 1e-3);
    // Under a scaled parent the move still lands on the point.
    n.SetParent(&ui::CreateElement(scene(), "scaled", &canvas, RectDef::Stretch()), false);
    n.parent()->SetLocalScale({0.5f, 0.5f, 1});
    // One unit of offset now moves the element by 0.5 * 0.5 = 0.25 px, window scale times parent
    // scale, so the setter has to undo both.
    rt->SetScreenPosition({100, 700});
    EXPECT_NEAR(rt->screenPosition().x, 100, 1e-3);
    EXPECT_NEAR(rt->screenPosition().y, 700, 1e-3);
}
