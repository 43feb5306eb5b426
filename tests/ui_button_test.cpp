#include <algorithm>

#include "engine/ui/scroll_view.h"
#include "tests/ui_fixture.h"

using namespace ui_test;
using engine::ui::RectDef;

namespace {

// Window (440..640, 910..1010) on the fixture's 1080 × 1920 screen.
RectDef Centre() {
    return RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100});
}
constexpr Vec2 kInside{540, 960};
constexpr Vec2 kOutside{540, 1500};

std::vector<std::string> Ids(const std::vector<ui::ButtonInfo>& buttons) {
    std::vector<std::string> out;
    for (auto& b : buttons) out.push_back(b.id);
    return out;
}

// Records in Update what the frame's input and UI looked like.
struct WorldTapProbe : Behaviour<WorldTapProbe> {
    std::string* log = nullptr;
    void Update() override {
        auto& in = engine().input();
        if (in.GetMouseButtonDown(0)) *log += in.pointerOverUi() ? "[ui]" : "[world]";
    }
};

}  // namespace

TEST_F(UiFixture, ButtonGetsUpWhereverReleasedAndClickOnlyOverIt) {
    std::string log;
    MakeButton("a", &canvas, Centre(), log);
    Tap(kInside, kOutside);
    EXPECT_EQ(log, "du");
    log.clear();
    Tap(kInside, kInside);
    EXPECT_EQ(log, "duc");
    log.clear();
    Tap(kOutside, kInside);  // a press that began elsewhere clicks nothing
    EXPECT_EQ(log, "");
    log.clear();
    // Down and up fed within one frame (a quick tap, or the control channel) still click.
    input().PointerDown(0, kInside.x, kInside.y);
    input().PointerUp(0, kInside.x, kInside.y);
    Frame();
    EXPECT_EQ(log, "duc");
}

TEST_F(UiFixture, PressIsRoutedBeforeUpdateAndWorldTapsCanTellUiFromWorld) {
    std::string log;
    MakeButton("a", &canvas, Centre(), log);
    scene().CreateNode("probe").AddComponent<WorldTapProbe>()->log = &log;
    input().PointerDown(0, kInside.x, kInside.y);
    Frame();
    input().PointerUp(0, kInside.x, kInside.y);
    input().PointerDown(0, kOutside.x, kOutside.y);
    Frame();
    EXPECT_EQ(log, "d[ui]uc[world]");
}

TEST_F(UiFixture, HiddenOrDisabledWhilePressedStillGetsUpButNoClick) {
    std::string log;
    ui::Button* b = MakeButton("a", &canvas, Centre(), log);
    b->onPointerDown.AddListener([b] { b->node().SetActive(false); });
    Tap(kInside, kInside);
    EXPECT_EQ(log, "du");
    b->node().SetActive(true);
    b->SetInteractable(false);
    log.clear();
    Tap(kInside, kInside);
    EXPECT_EQ(log, "");
}

TEST_F(UiFixture, CoveredButtonGetsNothing) {
    struct Case {
        const char* name;
        bool coverBlocks;
    };
    // Each cover lies over the button: a later sibling, a higher canvas, a label that lets
    // presses through, and a higher canvas that is switched off.
    for (Case c : {Case{"later sibling", true}, Case{"popup canvas", true}, Case{"label", false},
                   Case{"hidden popup", false}}) {
        SCOPED_TRACE(c.name);
        Node& root = ui::CreateCanvas(scene(), std::string("root ") + c.name);
        std::string log;
        MakeButton(std::string("b.") + c.name, &root, Centre(), log);
        std::string cover = c.name;
        if (cover == "later sibling") {
            Panel("cover", &root, RectDef::Stretch());
        } else if (cover == "popup canvas" || cover == "hidden popup") {
            Node& popup = ui::CreateCanvas(scene(), "popup", 10);
            Panel("backdrop", &popup, RectDef::Stretch());
            if (cover == "hidden popup") popup.SetActive(false);
        } else {
            Node& label = Panel("label", &root, RectDef::Stretch());
            label.GetComponent<ui::Image>()->SetRaycastTarget(false);
        }
        Tap(kInside, kInside);
        EXPECT_EQ(log, c.coverBlocks ? "" : "duc");
        auto ids = Ids(engine.ui().Buttons());
        bool listed = std::find(ids.begin(), ids.end(), std::string("b.") + c.name) != ids.end();
        EXPECT_EQ(listed, !c.coverBlocks);
        // Clear the stage for the next case.
        root.SetActive(false);
        if (Node* p = scene().root().Find("popup")) p->SetActive(false);
    }
}

TEST_F(UiFixture, ButtonsListsOnlyPressableOnesWithAPointThatReachesThem) {
    std::string log;
    Node& hud = Panel("hud", &canvas, RectDef::Stretch());
    hud.GetComponent<ui::Image>()->SetRaycastTarget(false);
    MakeButton("main.check", &hud, RectDef::At({0.5f, 0}, {0, 200}, {300, 140}), log);
    MakeButton("main.hidden", &hud, RectDef::At({0, 1}, {20, -20}, {100, 100}), log)
        ->node()
        .SetActive(false);
    MakeButton("main.off", &hud, RectDef::At({1, 1}, {-20, -20}, {100, 100}), log)
        ->SetInteractable(false);
    MakeButton("", &hud, RectDef::At({1, 0}, {-20, 20}, {100, 100}), log);
    MakeButton("main.disabled", &hud, RectDef::At({0, 0}, {20, 20}, {100, 100}), log)
        ->SetEnabled(false);
    // Half covered: the centre is under a panel, the left part is free.
    MakeButton("main.half", &hud, RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 100}), log);
    Panel("over half", &hud, RectDef::At({0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {300, 200}));

    Frame();  // the canvas registers when the scene begins
    auto buttons = engine.ui().Buttons();
    ASSERT_EQ(Ids(buttons), (std::vector<std::string>{"main.check", "main.half"}));
    EXPECT_EQ(buttons[0].tapPoint, Vec2(540, 1650));
    EXPECT_FLOAT_EQ(buttons[0].rect.w, 300);
    EXPECT_LT(buttons[1].tapPoint.x, 540);
    EXPECT_EQ(engine.ui().ButtonById("main.half"), buttons[1].button);
    EXPECT_EQ(engine.ui().ButtonById("main.hidden"), nullptr);

    // The control channel's way: press at each listed point.
    for (auto& b : buttons) {
        log.clear();
        Tap(b.tapPoint, b.tapPoint);
        EXPECT_EQ(log, "duc") << b.id;
    }
}

TEST_F(UiFixture, DragScrollsTheContentClampedAndCancelsTheClick) {
    std::string log;
    Node& view = Panel("view", &canvas, RectDef::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {1080, 300}));
    Node& content = ui::CreateElement(scene(), "content", &view,
                                      {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3000, 0}});
    auto* scroll = view.AddComponent<ui::ScrollView>(content.GetComponent<ui::RectTransform>());
    MakeButton("cell", &content, RectDef::At({0, 0.5f}, {0, 0.5f}, {100, 0}, {200, 200}), log);
    auto* rt = content.GetComponent<ui::RectTransform>();

    input().PointerDown(0, 200, 960);
    Frame();
    for (float x : {190.0f, 150.0f, 0.0f}) {  // the first step is within the drag threshold
        input().PointerMove(0, x, 965);
        Frame();
    }
    EXPECT_TRUE(scroll->isDragging());
    input().PointerUp(0, 0, 965);
    Frame();
    EXPECT_EQ(log, "du");
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -200);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0);  // horizontal only

    // Past either end the content stops at the edge.
    input().PointerDown(0, 500, 960);
    input().PointerMove(0, 1000, 960);
    input().PointerUp(0, 1000, 960);
    Frame();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -(3000 - 1080));

    // Scrolled out of the viewport, the cell can no longer be pressed or listed.
    log.clear();
    EXPECT_EQ(engine.ui().ButtonAt(200, 960), nullptr);
    EXPECT_TRUE(Ids(engine.ui().Buttons()).empty());
}
