// One physics step of a settled liquid: 300 drops in a cup of three static boxes, through our
// scene wrapper (sync in, Box2D step, write-back, contact delivery) and through raw Box2D with the
// same bodies and shapes. Argument: 0 lets the pile fall asleep, 1 keeps it awake (as a tilting
// phone does).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr int kDrops = 300;
constexpr float kRadius = 0.09f;  // metres
constexpr float kStep = 0.02f;    // seconds
// Eight simulated seconds (400 steps of 0.02 s), run before timing starts so that the measured
// steps see a settled pile and not falling drops.
constexpr int kSettleSteps = 400;

// `size` is the full width and height; the raw version halves it for Box2D.
struct Wall {
    Vec2 centre;  // metres
    Vec2 size;
};
// The side walls' inner faces lie at x = -1.5 and 1.5 and the floor's top at y = -3.85. Changed
// boxes must still enclose the grid that DropStart lays out.
constexpr Wall kCup[] = {
    {{0, -4}, {3.6f, 0.3f}}, {{-1.65f, -1}, {0.3f, 6}}, {{1.65f, -1}, {0.3f, 6}}};

// Fills rows of 14 from the bottom up. The 0.2 m pitch leaves 0.02 m between drops of 0.18 m
// diameter, so none overlap at the start. Drop 15 is column 1 of row 1, at (-1.1, -3.5); the last
// one, 299, starts at y = 0.5, below the walls' top at y = 2.
Vec2 DropStart(int i) {
    return {-1.3f + 0.2f * static_cast<float>(i % 14), -3.7f + 0.2f * static_cast<float>(i / 14)};
}

// Static bodies are skipped, so the cup does not add to the count.
int AwakeBodies(b2World& world) {
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    return awake;
}

void BM_StepWrapper(benchmark::State& state) {
    EngineConfig config;
    config.withRenderer = false;
    config.withAudio = false;
    Engine engine(config);
    Scene& scene = engine.scene();

    Node& cup = scene.CreateNode("Gob");
    cup.AddComponent<Body>(BodyDef{.type = BodyType::Static});
    for (const Wall& w : kCup) {
        Node& wall = scene.CreateNode("Wall", &cup);
        wall.SetLocalPosition({w.centre.x, w.centre.y, 0});
        wall.AddComponent<BoxCollider>(BoxColliderDef{.size = w.size});
    }
    Node& holder = scene.CreateNode("_metaBalls");
    for (int i = 0; i < kDrops; ++i) {
        Node& drop = scene.CreateNode("Drop", &holder);
        drop.SetTag("Metaball_liquid");
        const Vec2 p = DropStart(i);
        drop.SetPosition({p.x, p.y, 0});
        drop.AddComponent<Body>(BodyDef{.allowSleep = state.range(0) == 0});
        drop.AddComponent<CircleCollider>(CircleColliderDef{.radius = kRadius});
    }
    scene.Begin();
    World& world = engine.physics();
    // Settling stays outside the `state` loop, so its cost is not part of the reported time.
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep);

    for (auto _ : state) world.Step(kStep);
    state.counters["awake"] = AwakeBodies(world.native());
}

void BM_StepRawBox2D(benchmark::State& state) {
    b2World world({0, -9.81f});
    // A default b2BodyDef is a static body at the origin, so the box centres below are world
    // coordinates.
    b2BodyDef cupDef;
    b2Body* cup = world.CreateBody(&cupDef);
    for (const Wall& w : kCup) {
        b2PolygonShape box;
        // SetAsBox takes half extents: the 3.6 by 0.3 floor becomes 1.8 and 0.15.
        box.SetAsBox(w.size.x / 2, w.size.y / 2, {w.centre.x, w.centre.y}, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;  // our collider default
        cup->CreateFixture(&fd);
    }
    b2CircleShape circle;
    circle.m_radius = kRadius;
    for (int i = 0; i < kDrops; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const Vec2 p = DropStart(i);
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;  // our body default
        def.allowSleep = state.range(0) == 0;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0.4f;
        // CreateFixture clones the shape, which is why one circle can serve all the drops.
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    for (int i = 0; i < kSettleSteps; ++i)
        world.Step(kStep, World::kVelocityIterations, World::kPositionIterations);

    for (auto _ : state) world.Step(kStep, World::kVelocityIterations, World::kPositionIterations);
    // With argument 1 no drop may sleep, so this reads 300; with 0 it shows how far the pile has
    // come to rest.
    state.counters["awake"] = AwakeBodies(world);
}

}  // namespace

BENCHMARK(BM_StepWrapper)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRawBox2D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
