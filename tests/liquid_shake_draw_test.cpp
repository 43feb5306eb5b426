// The drawn liquid of a shaken cup stays in the glass: a moving drop is drawn out along its
// motion, but inside the cup never across the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/cup_walls.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_liquid.h"
#include "tests/game_scene_fixture.h"

using namespace engine;

namespace {

/// How far a world point lies outside the cup's inner shape (negative inside), cup units.
float Outside(const CupInside& in, Vec2 world) {
    const Vec2 l = in.cup->worldMatrix().Inverse().Apply(world);
    const float t = (l.y - in.floorY) / in.height;
    const float half = in.halfWidthBottom + t * (in.halfWidthTop - in.halfWidthBottom);
    return std::max(std::fabs(l.x) - half, in.floorY - l.y);
}

}  // namespace

TEST(CupWalls, DistanceAlongALineToTheNearerWallOrFloor) {
    EngineConfig config;
    config.withRenderer = false;
    config.withAudio = false;
    Engine engine(config);
    Node& cup = engine.scene().CreateNode("Cup");
    const CupInside in{&cup, -1, 0.5f, 0.5f, 2};  // a straight 1 x 2 glass
    const float none = std::numeric_limits<float>::infinity();
    struct Case {
        Vec2 at, dir;
        float expected;
    } cases[] = {
        {{0, 0}, {1, 0}, 0.5f},       // sideways from the middle
        {{0.4f, 0}, {-1, 0}, 0.1f},   // near the right wall, either way along the line
        {{0, -0.7f}, {0, -1}, 0.3f},  // down to the floor
        {{0, 0.5f}, {0, 1}, 1.5f},    // the rim is open: only the floor counts
        {{0, 1.2f}, {0, -1}, none},   // above the rim
        {{0.7f, 0}, {1, 0}, none},    // outside the glass
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CupWallDistance(in, c.at, c.dir), c.expected) << c.at.x << "," << c.at.y;

    cup.SetPosition({3, 1, 0});
    cup.SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(CupWallDistance(in, {3.6f, 1}, {1, 0}), 0.4f);  // world units
    cup.SetLocalRotation(90);
    EXPECT_FLOAT_EQ(CupWallDistance(in, {3, 1}, {0, 1}), 1.0f);  // the walls turned with it
}

TEST(LiquidShake, EveryDrawnDropStaysInTheGlassThroughTheShakeAndNoneIsLost) {
    GameSceneRun run;
    run.Seconds(0.5f);
    GameController& gc = *GameController::Ins;
    GobController& gob = *gc.GobGroup;
    Fluxel::Fluxel_Spawner& spawner = *gc.fluxel_Spawner;
    auto* liquid = gob.node().parent()->Find("Liquid")->GetComponent<MetaballLiquid>();
    ASSERT_NE(liquid, nullptr);
    auto hold = [&](const char* id, float seconds) {
        const Vec2 p = run.TapPoint(id);
        run.engine->input().PointerDown(0, p.x, p.y);
        run.Seconds(seconds);
        run.engine->input().PointerUp(0, p.x, p.y);
        run.Frame();
    };
    hold("main.waterGroup.1", 2);
    hold("main.waterGroup.2", 3);
    run.Seconds(2);
    const int poured = spawner.LiveCount();
    ASSERT_GT(poured, 60);

    const render::Camera camera(1080, 1920);
    const CupInside& in = spawner.cupInside;
    const float step = static_cast<float>(liquid->def().fieldStep);
    const float reach = liquid->def().field.reach;
    std::vector<MetaballDrop> drops;
    float worst = -1, stretched = 1;
    hold("main.check", 1.0f / 60);
    for (int f = 0; f < 90; ++f) {  // the lid, the rocking and the slosh
        run.Frame();
        liquid->CollectDrops(camera, drops);
        for (const MetaballDrop& d : drops) {
            const Vec2 centre = camera.ScreenToWorld({d.x * step, d.y * step});
            if (Outside(in, centre) > 0) continue;  // a drop above the rim
            // What the drawing-out adds to the drop's reach, either way along its motion.
            const float extra = (d.stretch - 1) * d.radius * reach * step / camera.pixelsPerUnit();
            for (float way : {-1.0f, 1.0f}) {
                const Vec2 tip{centre.x + way * extra * d.dirX, centre.y - way * extra * d.dirY};
                worst = std::max(worst, Outside(in, tip));
            }
            stretched = std::max(stretched, d.stretch);
        }
    }
    EXPECT_GT(stretched, 1.2f) << "the shake moves the drops fast enough to draw some out";
    EXPECT_LE(worst, 1e-3f) << "a drawn-out drop crosses the glass by " << worst;
    run.Seconds(2);
    EXPECT_EQ(spawner.LiveCount(), poured);
}
