// The liquid's costs with a full store of 400 live drops settled in a container:
//  - one fixed step through the scene (the spawner's store as the game builds it, with the fluid
//    pass) against raw Box2D with the same bodies and shapes; argument 0 lets the pile sleep, 1
//    keeps it awake (a tilting phone wakes it every step); the pass alone, asleep and awake;
//  - the liquid's drawing at 1080x1920 on the software renderer: the whole frame with only the
//    liquid in it (moving, and at rest), an empty frame for comparison, and the density field
//    alone.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/parallel_jobs.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/simulation/liquid/drop_tint.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_flow.h"
#include "game/simulation/liquid/liquid_settings.h"
#include "game/simulation/liquid/metaball_liquid.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "game/state/content_loader.h"

namespace {

using namespace engine;
namespace physics = engine::physics;

constexpr int kDrops = 400;
constexpr float kStep = 0.02f;  // seconds
constexpr int kSettleSteps = 600;
// Steps each world runs from the settled pile before timing, to come to rest itself.
constexpr int kRestSteps = 200;
// A container 22 drops wide: 400 drops stand about 3.4 m high in it.
const std::vector<Vec2> kWalls{{-2.2f, 3}, {-2.2f, -3.5f}, {2.2f, -3.5f}, {2.2f, 3}};

Vec2 DropStart(int i, float radius) {
    return {-2.1f + 2 * radius * static_cast<float>(i % 20),
            -3.4f + 2.05f * radius * static_cast<float>(i / 20)};
}

int AwakeBodies(b2World& world) {
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    return awake;
}

/// Height of the highest drop, metres: the pile stands in the container when this is about 0.4.
double TopDrop(b2World& world) {
    float top = -1e9f;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) top = std::max(top, b->GetPosition().y);
    return top;
}

/// The same container and drops in raw Box2D.
struct RawLiquid {
    b2World world{{0, -9.81f}};

    RawLiquid(const LiquidSettings& settings, const std::vector<Vec2>& at, bool allowSleep) {
        b2BodyDef cupDef;
        b2Body* cup = world.CreateBody(&cupDef);
        // Two-sided segments, as the engine's edge collider builds them.
        for (size_t i = 0; i + 1 < kWalls.size(); ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided({kWalls[i].x, kWalls[i].y}, {kWalls[i + 1].x, kWalls[i + 1].y});
            b2FixtureDef wallDef;
            wallDef.shape = &edge;
            wallDef.friction = 0;
            cup->CreateFixture(&wallDef);
        }
        b2CircleShape circle;
        circle.m_radius = settings.radius * settings.bodyScale;
        for (const Vec2& p : at) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.linearDamping = settings.linearDamping;
            def.angularDamping = 0.05f;  // the engine's body default
            def.fixedRotation = true;
            def.allowSleep = allowSleep;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = settings.density;
            fd.friction = settings.friction;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kStep, physics::World::kVelocityIterations,
                       physics::World::kPositionIterations);
    }
};

/// Where the 400 drops come to rest, poured as a grid and settled once; both worlds of the
/// step benchmark start from here, so they simulate the same pile.
const std::vector<Vec2>& SettledPile() {
    static const std::vector<Vec2> pile = [] {
        const LiquidSettings settings = LoadLiquidSettings(GameContentDir());
        std::vector<Vec2> grid;
        for (int i = 0; i < kDrops; ++i) grid.push_back(DropStart(i, settings.radius));
        RawLiquid raw(settings, grid, true);
        raw.Steps(kSettleSteps);
        std::vector<Vec2> out;
        for (b2Body* b = raw.world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody)
                out.push_back({b->GetPosition().x, b->GetPosition().y});
        return out;
    }();
    return pile;
}

/// The game's store of 400 drops (numbers from scene.json), every drop live in the container.
struct LiquidScene {
    Engine engine;
    LiquidSettings settings = LoadLiquidSettings(GameContentDir());
    Fluxel::Fluxel_Spawner* spawner = nullptr;
    MetaballLiquid* look = nullptr;
    LiquidFlow* flow = nullptr;

    LiquidScene(bool withRenderer, bool allowSleep) : engine(Config(withRenderer)) {
        Scene& s = engine.scene();
        Node& templates = s.CreateNode("Templates");
        templates.SetActive(false);
        Node& drop = s.CreateNode("Drop", &templates);
        drop.SetTag("Metaball_liquid");
        drop.SetLayer(settings.physicsLayer);
        drop.AddComponent<physics::Body>(physics::BodyDef{.linearDamping = settings.linearDamping,
                                                          .fixedRotation = true,
                                                          .allowSleep = allowSleep});
        drop.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{
            .radius = settings.radius * settings.bodyScale,
            .material = {.friction = settings.friction, .density = settings.density}});
        drop.AddComponent<DropTint>(settings.red);
        drop.AddComponent<MetaballParticleClass>()->MObject = &drop;
        Node& walls = s.CreateNode("Gob");
        walls.AddComponent<physics::EdgeCollider>(
            physics::EdgeColliderDef{.points = kWalls, .material = {.friction = 0}});
        spawner = s.CreateNode("Fluxel_Spawner").AddComponent<Fluxel::Fluxel_Spawner>();
        spawner->WaterDropsObjects.assign(kDrops, nullptr);
        spawner->WaterDropsObjects[0] = &drop;
        spawner->size = 1;
        spawner->dropRadius = settings.radius;
        flow = spawner->node().AddComponent<LiquidFlow>(spawner, settings.flow);
        MetaballLiquidDef def;
        def.field = settings.metaball;
        def.fieldStep = settings.fieldStep;
        def.dropRadius = settings.radius;
        look = s.CreateNode("Liquid").AddComponent<MetaballLiquid>(spawner, def);
        s.Begin();
        const Color colours[] = {settings.red, settings.yellow, settings.blue};
        const std::vector<Vec2>& pile = SettledPile();
        for (int i = 0; i < kDrops; ++i) {
            MetaballParticleClass* p = spawner->particles()[static_cast<size_t>(i)];
            const Vec2 at = pile[static_cast<size_t>(i)];
            p->node().SetPosition({at.x, at.y, 0});
            p->OnChangeColor(colours[(i / 7) % 3], static_cast<TypeColor>((i / 7) % 3));
            p->SetActive(true);
        }
        for (int i = 0; i < kRestSteps; ++i) flow->Step(kStep), engine.physics().Step(kStep);
    }

    static EngineConfig Config(bool withRenderer) {
        EngineConfig c;
        c.width = 1080;
        c.height = 1920;
        c.withRenderer = withRenderer;
        c.withAudio = false;
        return c;
    }
};

void BM_LiquidStepWrapper(benchmark::State& state) {
    LiquidScene liquid(false, state.range(0) == 0);
    physics::World& world = liquid.engine.physics();
    double awakeSum = 0, steps = 0;
    for (auto _ : state) {
        liquid.flow->Step(kStep);
        world.Step(kStep);
        state.PauseTiming();
        awakeSum += AwakeBodies(world.native());
        steps += 1;
        state.ResumeTiming();
    }
    state.counters["awakeMean"] = awakeSum / steps;
    state.counters["top"] = TopDrop(world.native());
    state.counters["live"] = liquid.spawner->LiveCount();
}

/// The fluid pass alone over the same pile, the share of the wrapper's step that is not Box2D:
/// argument 0 a pile asleep (the pass only looks for a drop awake), 1 awake.
void BM_LiquidFluidPass(benchmark::State& state) {
    LiquidScene liquid(false, state.range(0) == 0);
    for (auto _ : state) liquid.flow->Step(kStep);
    state.counters["live"] = liquid.spawner->LiveCount();
}

void BM_LiquidStepRawBox2D(benchmark::State& state) {
    const LiquidSettings settings = LoadLiquidSettings(GameContentDir());
    RawLiquid raw(settings, SettledPile(), state.range(0) == 0);
    raw.Steps(kRestSteps);
    double awakeSum = 0, steps = 0;
    for (auto _ : state) {
        raw.Steps(1);
        state.PauseTiming();
        awakeSum += AwakeBodies(raw.world);
        steps += 1;
        state.ResumeTiming();
    }
    state.counters["awakeMean"] = awakeSum / steps;
    state.counters["top"] = TopDrop(raw.world);
}

/// Argument 0: the frame with the liquid switched off; 1: the liquid drawn with every drop moved
/// since the last frame (a pour, or a tilting phone), so it is painted whole; 2: the pile at
/// rest, drawn again as it was.
void BM_LiquidDrawFrame(benchmark::State& state) {
    LiquidScene liquid(true, true);
    render::Renderer& renderer = *liquid.engine.renderer();
    liquid.look->SetEnabled(state.range(0) != 0);
    const bool moving = state.range(0) == 1;
    float nudge = 1e-4f;  // metres: a different field, the same look
    for (auto _ : state) {
        if (moving) {
            state.PauseTiming();
            nudge = -nudge;
            for (MetaballParticleClass* p : liquid.spawner->particles())
                p->node().SetPosition(p->node().position() + Vec3{nudge, 0, 0});
            state.ResumeTiming();
        }
        renderer.Draw(liquid.engine.scene());
    }
    state.counters["drawables"] = renderer.drawnLastFrame();
}

/// The density field alone: argument 0 on one thread, 1 shared with the threads the game gives
/// it.
void BM_LiquidField(benchmark::State& state) {
    LiquidScene liquid(true, true);
    const render::Camera& camera = liquid.engine.renderer()->camera();
    MetaballFieldDef def = liquid.settings.metaball;
    def.upscale = liquid.settings.fieldStep;
    MetaballField field(def);
    ParallelJobs jobs(state.range(0) == 1 ? ParallelJobs::DefaultThreads() : 0);
    field.SetJobs(&jobs);
    field.SetBounds(1080 / def.upscale, 1920 / def.upscale);
    std::vector<MetaballDrop> drops;
    liquid.look->CollectDrops(camera, drops);
    for (auto _ : state) {
        field.Render(drops);
        benchmark::DoNotOptimize(field.Paint().data());
    }
    state.counters["drops"] = static_cast<double>(drops.size());
    state.counters["pixels"] = field.painted().w * field.painted().h;
    state.counters["threads"] = jobs.threads();
}

}  // namespace

BENCHMARK(BM_LiquidStepWrapper)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiquidFluidPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiquidStepRawBox2D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiquidDrawFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiquidField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
