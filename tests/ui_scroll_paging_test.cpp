// Paging scroll views: a drag ends on a page, a short swipe still turns it.
#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "tests/ui_fixture.h"

namespace ui_test {
namespace {

using ui::RectDef;

struct Paging : UiFixture {
    ui::ScrollView* scroll = nullptr;
    ui::RectTransform* content = nullptr;

    Paging() {
        Node& view = Panel("view", &canvas, RectDef::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {1080, 600}));
        Node& row = ui::CreateElement(scene(), "row", &view,
                                      {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3 * 1080, 0}});
        content = row.GetComponent<ui::RectTransform>();
        scroll = view.AddComponent<ui::ScrollView>(content);
        scroll->SetPaging(true);
    }
    void Drag(float fromX, float toX) {
        input().PointerDown(0, fromX, 960);
        Frame();
        input().PointerMove(0, (fromX + toX) / 2, 960);
        Frame();
        input().PointerMove(0, toX, 960);
        Frame();
        input().PointerUp(0, toX, 960);
        Frame();
    }
    void Settle() {
        for (int i = 0; i < 30; ++i) Frame();
    }
};

TEST_F(Paging, ADragEndsOnAPageAndAShortSwipeTurnsIt) {
    EXPECT_EQ(scroll->pageCount(), 3);
    struct Case {
        float from, to;
        int page;
    };
    const Case cases[] = {
        {800, 700, 0},   // under the swipe fraction: back where it was
        {800, 500, 1},   // a short swipe left: the next page
        {900, 100, 2},   // a long drag: nearest page, at least the next
        {100, 1000, 1},  // right: the page before
        {500, 480, 1},   // a nudge: back to the same page
    };
    for (const Case& c : cases) {
        Drag(c.from, c.to);
        EXPECT_TRUE(scroll->isGliding()) << c.from << " to " << c.to;
        Settle();
        EXPECT_FALSE(scroll->isGliding());
        EXPECT_EQ(scroll->page(), c.page) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1080.0f * c.page);
    }
}

TEST_F(Paging, PagesAreClampedAndAStoppedAxisIgnoresDrags) {
    scroll->SetPage(7);
    EXPECT_EQ(scroll->page(), 2);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -2160);
    scroll->GlideToPage(-3);
    Settle();
    EXPECT_EQ(scroll->page(), 0);

    scroll->SetHorizontal(false);
    Drag(900, 100);
    Settle();
    EXPECT_EQ(scroll->page(), 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
}

}  // namespace
}  // namespace ui_test
