// The play world as built on notched and plain screens: the preview cup, its stand, the cup and
// the spill plane stay inside the safe area and off the HUD's buttons.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_space.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/scene/game_scene.h"
#include "game/screens/first_play_hint.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/simulation/gob_controller.h"
#include "tests/state_temp_dir.h"

namespace {

using engine::render::RectF;

// Window pixels (y down) covered by a sprite's frame at rest (no rotation), less the clear band
// `clearTop` (a fraction of the frame) above the art.
RectF ScreenBounds(engine::Engine& e, const engine::Node& n, float clearTop = 0) {
    // Without a sprite the result is an empty rectangle. The safe-area test asserts a width above
    // 0, so a missing sprite shows up there and is not taken for a piece of zero size.
    const auto* sprite = n.GetComponent<engine::render::Sprite>();
    if (!sprite) return {};
    const engine::Vec3 p = n.position(), k = n.lossyScale();
    // Lossy scale includes the parents' scales, so a sprite under a shrunken cup is measured at
    // the size it has in the world.
    const float w = sprite->size().x * k.x, h = sprite->size().y * k.y;
    // The pivot is a fraction of the frame counted from its left and bottom edges, as world y
    // points up. With pivot 0.5 and height 2 the bottom lies 1 below the node.
    const float left = p.x - sprite->pivot().x * w, bottom = p.y - sprite->pivot().y * h;
    // The world's top edge becomes the smaller window y, so this corner is the rectangle's origin
    // and the height below comes out positive. A clearTop of 20/260 lowers this edge by 1/13 of
    // the height and leaves the bottom where it is.
    const engine::Vec2 a = engine::ui::WorldToScreen(e, {left, bottom + h * (1 - clearTop), 0});
    const engine::Vec2 b = engine::ui::WorldToScreen(e, {left + w, bottom, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a from x
// 0 to 10 and b starting at x 10, 10 < 10 fails.
bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Describe(const RectF& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "]";
    return out.str();
}

// One window to test, in pixels. The insets are counted inwards from the window's edges, so the
// usable rows run from safe.top to height - safe.bottom.
struct Screen {
    int width, height;
    engine::Insets safe;
};

// Nothing is drawn or played, so the layout has to follow from the size and insets given here. The
// data directory is the caller's and has to exist for as long as the engine uses it.
engine::EngineConfig HeadlessConfig(const Screen& screen, const std::string& dataDir) {
    engine::EngineConfig config;
    config.withRenderer = false;
    config.withAudio = false;
    config.width = screen.width;
    config.height = screen.height;
    config.safeArea = screen.safe;
    config.dataDir = dataDir;
    return config;
}

TEST(PlayLayout, WorldStaysInsideTheSafeAreaAndOffTheHud) {
    const Screen screens[] = {
        {720, 1280, {0, 100, 0, 60}},
        {1080, 2340, {0, 130, 0, 80}},
        {1080, 1920, {}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                     " top inset " + std::to_string(screen.safe.top));
        // Declared before the engine and so destroyed after it: the directory is still there while
        // the engine shuts down. A fresh one per screen keeps saved state from passing between
        // rounds.
        TempDir dir;
        engine::Engine e(HeadlessConfig(screen, dir.path()));
        BuildGameScene(e);
        // Positions are read only after a few frames, once the scene's first updates and layout
        // have run.
        for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60);

        GameController& gc = *GameController::Ins;
        // These are ASSERTs because the lines below dereference the pointers. A failure leaves the
        // whole test, so the remaining screens are not tried.
        ASSERT_NE(gc.GobGroup, nullptr);
        ASSERT_NE(gc.GobGroup->table, nullptr);
        ASSERT_FALSE(gc.gamePlay->listMiniGob.empty());
        // An empty background slot and a background without a "Plane" child both end as null,
        // which the next assert reports.
        engine::Node* plane = gc.bgSwitch[0] ? gc.bgSwitch[0]->Find("Plane") : nullptr;
        ASSERT_NE(plane, nullptr);
        const std::vector<std::pair<const char*, RectF>> world = {
            {"stand", ScreenBounds(e, *gc.GobGroup->table)},
            // The mini cup's rim is y 20 of its 260 frame.
            {"preview cup",
             ScreenBounds(e, *gc.gamePlay->listMiniGob[0]->node().GetChild(0), 20.0f / 260)},
            {"cup", ScreenBounds(e, gc.GobGroup->node())},
            {"spill plane", ScreenBounds(e, *plane)},
        };

        // Everything the world must keep clear of: the UI's buttons under their ids, then the lid
        // counter, whose rectangle is added by hand from its transform.
        std::vector<std::pair<std::string, RectF>> hud;
        for (const engine::ui::ButtonInfo& b : e.ui().Buttons()) hud.emplace_back(b.id, b.rect);
        UIMain* main = UI::Ins->gamePlay->main;
        hud.emplace_back(
            "lid counter",
            main->totalLid->node().GetComponent<engine::ui::RectTransform>()->screenRect());
        // Guards against an empty pass: with few or no rectangles the overlap loop would find
        // nothing to complain about. The lid counter is one of the eight, so at least seven
        // buttons are needed.
        ASSERT_GE(hud.size(), 8u);

        // Window y grows downwards, so the allowed band lies between these two values. On a 1920
        // high screen without insets it is 0 to 1920.
        const float top = static_cast<float>(screen.safe.top);
        const float bottom = static_cast<float>(screen.height - screen.safe.bottom);
        for (const auto& [name, r] : world) {
            SCOPED_TRACE(std::string(name) + " " + Describe(r));
            ASSERT_GT(r.w, 0);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.w, static_cast<float>(screen.width));
            EXPECT_GE(r.y, top);
            EXPECT_LE(r.y + r.h, bottom);
            // Names are put in the message because one world piece is compared with the whole HUD
            // in a single trace scope.
            for (const auto& [id, rect] : hud)
                EXPECT_FALSE(Overlap(r, rect)) << "covers " << id << " " << Describe(rect);
        }
    }
}

TEST(PlayLayout, TheFirstPlayHintsCoverNeitherTheCupNorAButton) {
    const Screen screens[] = {{1080, 1920, {}}, {720, 1280, {}}, {1080, 2340, {0, 110, 0, 60}}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        TempDir dir;
        engine::Engine e(HeadlessConfig(screen, dir.path()));
        BuildGameScene(e);
        for (int i = 0; i < 3; ++i) e.RunFrame(1.0f / 60);

        UIMain& main = *UI::Ins->gamePlay->main;
        auto* hints = main.node().GetComponent<FirstPlayHint>();
        ASSERT_NE(hints, nullptr);
        // Both hints are dereferenced below, whichever of them the player would see first.
        ASSERT_NE(hints->pourHint, nullptr);
        ASSERT_NE(hints->checkHint, nullptr);
        // The glass within its 400 x 560 frame: x 40 to 360, y 40 to 550.
        const RectF frame = ScreenBounds(e, GameController::Ins->GobGroup->node());
        // The fractions come from the frame's numbers: 40 / 400 is 0.1, (360 - 40) / 400 is 0.8,
        // and the height is 550 - 40 = 510 of 560.
        const RectF cup{frame.x + frame.w * 0.1f, frame.y + frame.h * 40 / 560, frame.w * 0.8f,
                        frame.h * 510 / 560};
        // Each pour button's hint, as the first level may ask for any liquid, and the check's.
        std::vector<std::pair<std::string, engine::Node*>> cases;
        // The pour cases must come first: the loop below uses a case's index as the index into
        // waterGroup. They all share one hint node, which is moved from button to button.
        for (size_t i = 0; i < main.waterGroup.size(); ++i)
            cases.emplace_back("pour hint on " + std::to_string(i), hints->pourHint);
        cases.emplace_back("check hint", hints->checkHint);
        for (size_t k = 0; k < cases.size(); ++k) {
            const auto& [name, hint] = cases[k];
            SCOPED_TRACE(name);
            // The check hint stays under its own parent. For it k equals waterGroup.size(), which
            // would be out of range here.
            if (hint == hints->pourHint) hint->SetParent(&main.waterGroup[k]->node(), false);
            // At the pulse's largest.
            const float peak = 1 + hints->pulseScale;
            // Set by hand with no frame run afterwards, so the result does not depend on where the
            // pulse happens to be.
            hint->SetLocalScale({peak, peak, 1});
            // The parts are measured one by one, so the empty space between bubble and pointer
            // does not count as covering anything.
            for (const char* part : {"Bubble", "Pointer"}) {
                SCOPED_TRACE(part);
                engine::Node* n = hint->Find(part);
                ASSERT_NE(n, nullptr);
                const RectF r = n->GetComponent<engine::ui::RectTransform>()->screenRect();
                EXPECT_FALSE(Overlap(r, cup)) << Describe(r) << " covers the cup " << Describe(cup);
                // The list includes the button the hint belongs to, so the pointer has to stop
                // short of its own target too.
                for (const engine::ui::ButtonInfo& b : e.ui().Buttons())
                    EXPECT_FALSE(Overlap(r, b.rect))
                        << Describe(r) << " covers " << b.id << " " << Describe(b.rect);
            }
        }
    }
}

}  // namespace
