// The floating bonuses of a level as built, on the real view: each is on screen within half a
// second of its spawn time, drifting in from the left edge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/scene/game_scene.h"
#include "game/simulation/poolers.h"
#include "tests/state_temp_dir.h"

namespace {

// The bubble's radius, world units.
constexpr float kBubbleRadius = 0.4f;

struct Shape {
    int w, h;
};

class BonusTiming : public ::testing::TestWithParam<Shape> {
protected:
    // Declared before the engine so that it is destroyed after it: the data folder outlives the
    // engine that uses it.
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        engine::EngineConfig c;
        // Only audio is switched off: OnScreen needs the renderer's camera.
        c.withAudio = false;
        c.width = GetParam().w;
        c.height = GetParam().h;
        c.dataDir = dir.path();
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
    }
    // Takes a point on the game clock, not a duration, so later calls carry on from earlier ones.
    // It stops on the first frame at or past that time.
    void RunUntil(float seconds) {
        while (engine->time().time < seconds) engine->RunFrame(1.0f / 60);
    }
    /// Bonuses alive whose bubble shows in the view.
    int OnScreen() {
        const engine::render::Camera& view = engine->renderer()->camera();
        const float left = view.centre().x - view.worldWidth() / 2;
        const float right = left + view.worldWidth();
        GamePlay& play = *GameController::Ins->gamePlay;
        int n = 0;
        for (engine::Node* tmpl : {play.coinBonus, play.keyBonus}) {
            const auto* copies = Poolers::ins->CopiesOf(*tmpl);
            // No list for this template means no copies, which counts as zero.
            if (!copies) continue;
            for (PoolItem* item : *copies) {
                const engine::Node& b = item->node();
                if (!b.activeInHierarchy()) continue;
                const float x = b.position().x;
                // Adds 1 when any part of the bubble overlaps the view. With the left edge at -5,
                // a centre at -5.3 counts, as its right side reaches -4.9; one at -5.5 reaches
                // only -5.1 and does not.
                n += x + kBubbleRadius > left && x - kBubbleRadius < right;
            }
        }
        return n;
    }
};

TEST_P(BonusTiming, EachBonusShowsWithinHalfASecondOfItsSpawn) {
    RunUntil(4.9f);
    EXPECT_EQ(OnScreen(), 0);
    RunUntil(5.5f);
    EXPECT_EQ(OnScreen(), 1) << "the first bonus, spawned at 5 s";
    RunUntil(10.5f);
    // The first bonus has to be still in view here, over five seconds after it appeared.
    EXPECT_EQ(OnScreen(), 2) << "and the second, at 10 s";
}

// The first two shapes share the 9:16 ratio at different pixel sizes; the third is taller for its
// width.
INSTANTIATE_TEST_SUITE_P(Screens, BonusTiming,
                         ::testing::Values(Shape{1080, 1920}, Shape{720, 1280}, Shape{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
