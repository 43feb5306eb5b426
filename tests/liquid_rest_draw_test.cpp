// A liquid at rest repeats its last frame without being painted or drawn again, and a drop that
// changes colour or moves shows at once: the frame is never left with the old picture of the
// liquid.
#include <gtest/gtest.h>

#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/frame_reuse.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/simulation/liquid/drop_tint.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_liquid.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "tests/render_fixture.h"

using namespace render_test;

namespace {

constexpr int kDrops = 30;

struct LiquidRestFixture : RenderFixture {
    Fluxel::Fluxel_Spawner* spawner = nullptr;

    LiquidRestFixture() {
        Scene& s = engine.scene();
        Node& templates = s.CreateNode("Templates");
        templates.SetActive(false);
        Node& drop = s.CreateNode("Drop", &templates);
        drop.AddComponent<physics::Body>(physics::BodyDef{.fixedRotation = true});
        drop.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{.radius = 0.1f});
        drop.AddComponent<DropTint>(Color{0.1f, 0.5f, 0.8f, 1});
        drop.AddComponent<MetaballParticleClass>()->MObject = &drop;
        spawner = s.CreateNode("Fluxel_Spawner").AddComponent<Fluxel::Fluxel_Spawner>();
        spawner->WaterDropsObjects.assign(kDrops, nullptr);
        spawner->WaterDropsObjects[0] = &drop;
        spawner->size = 1;
        spawner->dropRadius = 0.2f;
        MetaballLiquidDef def;
        def.dropRadius = 0.2f;
        def.fieldStep = 2;
        s.CreateNode("Liquid").AddComponent<MetaballLiquid>(spawner, def);
        s.Begin();
        for (int i = 0; i < kDrops; ++i) {
            MetaballParticleClass* p = spawner->particles()[static_cast<size_t>(i)];
            p->node().SetPosition({-1.5f + 0.3f * (i % 10), -2.0f + 0.3f * (i / 10), 0});
            p->SetActive(true);
        }
    }
    Node& DropNode(int i) { return spawner->particles()[static_cast<size_t>(i)]->node(); }
};

long Differing(SDL_Surface* a, SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) n += !(PixelAt(a, x, y) == PixelAt(b, x, y));
    return n;
}

TEST_F(LiquidRestFixture, ARestingLiquidRepeatsItsFrameAndAMovedDropShowsAtOnce) {
    render::SurfacePtr before = Frame();
    Frame();
    ASSERT_TRUE(renderer.reuse());
    EXPECT_TRUE(renderer.reuse()->skippedLastFrame()) << "nothing moved: nothing is drawn";

    // Redrawn where its colour changed, though its tiles stay where they were.
    MetaballParticleClass& middle = *spawner->particles()[15];
    middle.OnChangeColor({0.9f, 0.1f, 0.1f, 1}, TypeColor::Red);
    render::SurfacePtr red = Frame();
    EXPECT_GT(Differing(before.get(), red.get()), 100) << "the red drop shows";

    // And moved: a drop lifted out of the pile.
    const Vec3 home = DropNode(0).position();
    DropNode(0).SetPosition(home + Vec3{0, 1.5f, 0});
    render::SurfacePtr moved = Frame();
    EXPECT_GT(Differing(red.get(), moved.get()), 100) << "the lifted drop shows";
    DropNode(0).SetPosition(home);
    EXPECT_EQ(Differing(red.get(), Frame().get()), 0) << "and the pile looks as it did";
}

}  // namespace
