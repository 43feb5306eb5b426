// The largest drink a recipe asks for fits the cup as built: 80 % liquid and the most of one
// topping kind a recipe draws (20 %, with their companion drips) settle below the rim, where
// the lid closes, on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_system.h"
#include "game/levels/game_controller.h"
#include "game/scene/game_scene.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/poolers.h"
#include "game/simulation/topping.h"
#include "tests/game_scene_fixture.h"

namespace {

struct Case {
    const char* kind;
    int pieces;  // 20 % of the kind's maximum (45 ice, 100 cheese, caramel or pudding)
    int width, height;
};

class FullestDrink : public ::testing::TestWithParam<Case> {
protected:
    GameSceneRun run{GetParam().width, GetParam().height};
    std::unique_ptr<engine::Engine>& engine = run.engine;

    void SetUp() override { run.Seconds(0.5f); }
    void Seconds(float s) { run.Seconds(s); }
    engine::Vec2 TapPoint(const std::string& id) { return run.TapPoint(id); }
    static int Active(const engine::Node& tmpl) {
        int n = 0;
        if (const auto* copies = Poolers::ins->CopiesOf(tmpl))
            for (PoolItem* item : *copies) n += item->node().activeInHierarchy();
        return n;
    }
};

// The highest point of any switched-on copy of `tmpl`, in the cup's own frame.
float HighestTop(const engine::Node& tmpl, const engine::Node& cup) {
    const engine::Affine toCup = cup.worldMatrix().Inverse();
    float top = -1e9f;
    if (const auto* copies = Poolers::ins->CopiesOf(tmpl))
        for (PoolItem* item : *copies) {
            const engine::Node& n = item->node();
            if (!n.activeInHierarchy()) continue;
            // A box's corner or a circle's edge: half the shape's diagonal at most.
            float reach = 0;
            if (auto* circle = n.GetComponent<engine::physics::CircleCollider>())
                reach = circle->radius() * n.lossyScale().x;
            if (auto* box = n.GetComponent<engine::physics::BoxCollider>())
                reach = std::hypot(box->size().x, box->size().y) / 2 * n.lossyScale().x;
            const engine::Vec3 p = n.position();
            top = std::max(top, toCup.Apply({p.x, p.y}).y + reach / cup.lossyScale().y);
        }
    return top;
}

TEST_P(FullestDrink, SettlesBelowTheRim) {
    GameController& gc = *GameController::Ins;
    Topping& toppings = *gc.toppingSpawner;
    const engine::Node* tmpl = nullptr;
    for (engine::Node* t : toppings.Templates())
        if (t && t->name() == GetParam().kind) tmpl = t;
    ASSERT_NE(tmpl, nullptr) << GetParam().kind;

    // 80 % of a whole drink: 70 drops are 100 %.
    const engine::Vec2 pour = TapPoint("main.waterGroup.2");
    engine->input().PointerDown(0, pour.x, pour.y);
    for (int i = 0; i < 600 && gc.fluxel_Spawner->LiveCount() < 56; ++i)
        engine->RunFrame(1.0f / 60);
    engine->input().PointerUp(0, pour.x, pour.y);
    Seconds(1.5f);

    gc.isPumping = true;
    toppings.Spawn(tmpl);
    for (int i = 0; i < 600 && Active(*tmpl) < GetParam().pieces; ++i) engine->RunFrame(1.0f / 60);
    gc.isPumping = false;
    toppings.Break();
    ASSERT_EQ(Active(*tmpl), GetParam().pieces);
    Seconds(4);

    const engine::Node& cup = gc.GobGroup->node();
    const float rim = gc.fluxel_Spawner->cupInside.floorY + gc.fluxel_Spawner->cupInside.height;
    EXPECT_LT(HighestTop(*tmpl, cup), rim) << "a piece stands above the rim";
    if (const engine::Node* drip = toppings.CompanionOf(tmpl)) {
        EXPECT_LT(HighestTop(*drip, cup), rim) << "a drip stands above the rim";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Toppings, FullestDrink,
    ::testing::Values(Case{"Ice", 9, 1080, 1920}, Case{"Cheese", 20, 1080, 1920},
                      Case{"Caramel", 20, 1080, 1920}, Case{"Pudding", 20, 1080, 1920},
                      Case{"Pudding", 20, 720, 1280}, Case{"Pudding", 20, 1080, 2340}),
    [](const auto& info) {
        return std::string(info.param.kind) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

}  // namespace
