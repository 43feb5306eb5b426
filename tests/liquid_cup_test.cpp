#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/scene/cup_glass.h"
#include "game/scene/game_scene.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_surface.h"
#include "game/simulation/liquid/metaball_particle.h"

using namespace engine;

namespace {

// The cup as the game builds it (scene.json "cup" at scale 1): its inside 2.64 high, the floor at
// y -2.88.
constexpr float kBottom = -2.88f, kHeight = 2.64f;

struct CupFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        return c;
    }
    Engine engine{Config()};
    GameController controller;
    Fluxel::Fluxel_Spawner* spawner = nullptr;
    physics::Body* cupBody = nullptr;
    Node* cup = nullptr;

    void SetUp() override {
        GameController::Ins = &controller;
        Scene& s = engine.scene();
        GameScene scene{engine};
        scene.templates = &s.CreateNode("Templates");
        scene.templates->SetActive(false);
        scene.world = &s.CreateNode("World");
        scene.gameController = &controller;
        BuildLiquid(scene);
        spawner = controller.fluxel_Spawner;
        spawner->size = 1;  // a 9:16 screen
        spawner->node().SetPosition({-0.26f, 1.2f, 0});
        cup = &s.CreateNode("Gob");
        cup->SetPosition({0, kBottom + kHeight / 2, 0});
        cupBody = cup->AddComponent<physics::Body>(
            physics::BodyDef{.type = physics::BodyType::Kinematic});
        const CupGlass glass;
        AddCupGlass(s, *cup, glass);
        spawner->cupInside = glass.Inside(*cup);
        Node& plane = s.CreateNode("Plane");
        plane.SetTag("Plane");
        plane.SetPosition({0, -4.6f, 0});
        plane.AddComponent<physics::BoxCollider>(physics::BoxColliderDef{.size = {20, 0.4f}});
        engine.RunFrame(1.0f / 60);
    }
    void TearDown() override { GameController::Ins = nullptr; }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            engine.RunFrame(1.0f / 60);
    }
    void Pour(int drops) {
        controller.isPumping = true;
        spawner->SpawnRedWater();
        for (int f = 0; f < 1200 && spawner->LiveCount() < drops; ++f) engine.RunFrame(1.0f / 60);
        controller.isPumping = false;
        spawner->Break();
    }
    /// Inside the glass, or heaped on the liquid above the rim (`heap` metres at most).
    static bool InCup(Vec3 p, float heap = 0.05f) {
        const float depth = std::min(1.0f, (p.y - kBottom) / kHeight);  // 0 bottom, 1 rim
        const float halfWidth = 0.66f + 0.11f * depth;
        return p.y > kBottom && p.y < kBottom + kHeight + heap && std::fabs(p.x) < halfWidth;
    }
};

}  // namespace

TEST_F(CupFixture, AFullTargetFillsThreeQuartersStaysInsideAndCalms) {
    Pour(70);
    Seconds(4);
    // Calm over two seconds, not still at one moment: the pile keeps a slight tremble that a
    // single sample can catch at either end of.
    float fastest = 0, calmest = 0;
    for (int f = 0; f < 120; ++f) {
        engine.RunFrame(1.0f / 60);
        float sum = 0;
        int n = 0;
        for (MetaballParticleClass* d : spawner->particles())
            if (d->Active()) {
                const float v = d->rb->velocity().Length();
                fastest = std::max(fastest, v);
                sum += v, ++n;
            }
        if (n) calmest = std::max(calmest, sum / static_cast<float>(n));
    }
    std::vector<float> heights;
    for (MetaballParticleClass* d : spawner->particles()) {
        if (!d->Active()) continue;
        const Vec3 p = d->node().position();
        EXPECT_TRUE(InCup(p)) << p.x << ", " << p.y;
        heights.push_back(p.y);
    }
    ASSERT_EQ(heights.size(), 70u);
    std::sort(heights.begin(), heights.end());
    // The surface: the mean of the top ten drops, plus a radius.
    float top = 0;
    for (size_t i = heights.size() - 10; i < heights.size(); ++i) top += heights[i] / 10;
    const float fill = (top + 0.105f - kBottom) / kHeight;
    EXPECT_GT(fill, 0.65f);
    EXPECT_LT(fill, 0.85f);
    // Level within a couple of drops, and calm: no drop faster than a drop's width a second.
    EXPECT_LT(heights.back() - heights[heights.size() - 10], 0.45f);
    EXPECT_LT(fastest, 0.2f);
    EXPECT_LT(calmest, 0.04f) << "the mean drop speed";
}

TEST_F(CupFixture, AnOverPourSpillsOverTheRimAndDiesOnThePlane) {
    Pour(160);
    Seconds(5);
    int inCup = 0;
    for (MetaballParticleClass* d : spawner->particles()) {
        if (!d->Active()) continue;
        const Vec3 p = d->node().position();
        // The last of the heap may still be on its way down past the glass, never under it.
        if (std::fabs(p.x) > 0.77f + 0.14f && d->rb->velocity().y < 0) continue;
        // Round drops may stand a few rows above a full cup before they roll off.
        EXPECT_TRUE(InCup(p, 0.6f)) << p.x << ", " << p.y;
        ++inCup;
    }
    EXPECT_LT(inCup, 150);  // the rest went over the rim onto the plane
    EXPECT_GT(inCup, 95);
}

namespace {
constexpr float kDiameter = 0.21f;  // of a drawn drop

/// Highest minus lowest column top, metres (0 with fewer than two filled columns).
float SurfaceSpread(const std::vector<std::optional<float>>& tops) {
    float lo = 1e9f, hi = -1e9f;
    int filled = 0;
    for (const auto& t : tops)
        if (t) lo = std::min(lo, *t), hi = std::max(hi, *t), ++filled;
    return filled < 2 ? 0 : hi - lo;
}
std::string Describe(const std::vector<std::optional<float>>& tops) {
    std::string out;
    for (const auto& t : tops) out += t ? std::to_string(*t).substr(0, 5) + " " : "- ";
    return out;
}
}  // namespace

/// A fill and where its stream falls: the cases that once stood slanted after the pour, kept a
/// column after a tip, or left a drop standing on the rim.
struct LevelCase {
    int drops;
    float pourX;
    float pourHeight = 3.7f;  // above the floor, as in the game
};
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.drops << " drops poured at x " << c.pourX << " from " << c.pourHeight;
}
struct CupLevels : CupFixture, ::testing::WithParamInterface<LevelCase> {};

TEST_P(CupLevels, TheSurfaceLevelsAfterAPourATipAndATilt) {
    spawner->node().SetPosition({GetParam().pourX, kBottom + GetParam().pourHeight, 0});
    Pour(GetParam().drops);
    Seconds(1.5f);
    auto tops = LiquidSurface(*spawner, spawner->cupInside);
    ASSERT_EQ(tops.size(), 8u);
    for (const auto& t : tops) ASSERT_TRUE(t.has_value()) << Describe(tops);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after the pour: " << Describe(tops);

    // Tip the cup part way, as the empty-cup button does (10 degrees a step), and right it.
    Seconds(1);
    float angle = 0;
    for (int step = 0; step < 6; ++step) cupBody->MoveRotation(angle -= 10), Seconds(0.02f);
    Seconds(0.3f);
    for (int step = 0; step < 6; ++step) cupBody->MoveRotation(angle += 10), Seconds(0.02f);
    Seconds(1.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after a tip: " << Describe(tops);
    EXPECT_GT(spawner->LiveCount(), GetParam().drops / 2);

    // A tilted phone sloshes the liquid to one side; it comes back level.
    engine.physics().SetGravity({4, -9.81f});
    Seconds(0.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_GT(SurfaceSpread(tops), kDiameter) << "the slosh did not show: " << Describe(tops);
    engine.physics().SetGravity({0, -9.81f});
    Seconds(1.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after the slosh: " << Describe(tops);
}

INSTANTIATE_TEST_SUITE_P(Fills, CupLevels,
                         ::testing::Values(LevelCase{30, -0.21f, 4.08f},
                                           LevelCase{30, -0.26f, 4.08f}, LevelCase{34, 0.35f},
                                           LevelCase{58, 0.35f}, LevelCase{66, 0.35f},
                                           LevelCase{86, -0.26f}, LevelCase{102, 0},
                                           LevelCase{110, 0.35f}),
                         [](const auto& info) {
                             const long x = std::lround(info.param.pourX * 100);
                             return std::to_string(info.param.drops) + "DropsAt" +
                                    (x < 0 ? "Minus" : "") + std::to_string(std::labs(x)) +
                                    "cmFrom" +
                                    std::to_string(std::lround(info.param.pourHeight * 100)) + "cm";
                         });

namespace {
/// Share of the live drops in the glass that are asleep, and their fastest speed (m/s).
struct Stillness {
    float asleep = 0;
    float fastest = 0;
};
Stillness Still(const Fluxel::Fluxel_Spawner& spawner) {
    int n = 0, asleep = 0;
    float fastest = 0;
    for (MetaballParticleClass* d : spawner.particles()) {
        if (!d->Active() || !CupFixture::InCup(d->node().position(), 0.6f)) continue;
        ++n, asleep += !d->rb->isAwake();
        fastest = std::max(fastest, d->rb->velocity().Length());
    }
    return {n ? static_cast<float>(asleep) / static_cast<float>(n) : 0, fastest};
}

struct Disturbance {
    const char* name;
    float tip = 0;         // degrees the cup tips over and back
    Vec2 gravity{};        // a tilted phone's gravity while it lasts
    bool held = false;     // the phone stays tilted: the pile rests at a slant in the glass
    bool piece = false;    // a topping's cube dropped in, light: it floats
    int poured = 0;        // drops poured on top
    float within = 0.05f;  // seconds the pile may take to wake: what falls in takes a while
};
const Disturbance kDisturbances[] = {
    {.name = "a tip of the cup", .tip = 20, .within = 0.1f},
    {.name = "a tilt of the phone", .gravity = {3, -9.81f}, .within = 0.1f},
    {.name = "a tilt held", .gravity = {3, -9.81f}, .held = true, .within = 0.1f},
    {.name = "a topping dropped in", .piece = true, .within = 0.6f},
    {.name = "more poured", .poured = 5, .within = 0.8f},
};
}  // namespace

struct SettledFill : CupFixture, ::testing::WithParamInterface<Disturbance> {
    /// Runs until every drop in the glass is asleep, `seconds` at most.
    Stillness RestWithin(float seconds) {
        for (int f = 0; f < seconds * 60 && Still(*spawner).asleep < 1; ++f)
            engine.RunFrame(1.0f / 60);
        return Still(*spawner);
    }
};

// A settled fill is still, not trembling at a speed Box2D never lets sleep, and anything that
// moves it wakes it at once; once that is over it comes to rest again.
TEST_P(SettledFill, ComesToRestAndWakesWhenMoved) {
    const Disturbance& disturbance = GetParam();
    Pour(70);
    Stillness still = RestWithin(8);
    EXPECT_EQ(still.asleep, 1) << "fastest " << still.fastest;
    // Asleep is still: nothing shimmers from one frame to the next.
    std::vector<Vec3> before;
    for (MetaballParticleClass* d : spawner->particles()) before.push_back(d->node().position());
    Seconds(1);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(spawner->particles()[i]->node().position(), before[i]) << "drop " << i;

    Node* piece = nullptr;
    if (disturbance.tip != 0) cupBody->MoveRotation(-disturbance.tip);
    if (disturbance.gravity != Vec2{}) engine.physics().SetGravity(disturbance.gravity);
    if (disturbance.piece) {
        // As the game builds a cube topping.
        piece = &engine.scene().CreateNode("Piece");
        piece->SetPosition({0.2f, 0, 0});
        piece->AddComponent<physics::Body>(
            physics::BodyDef{.linearDamping = 1.2f, .angularDamping = 1.5f});
        piece->AddComponent<physics::BoxCollider>(physics::BoxColliderDef{
            .size = {0.225f, 0.225f},
            .material = {.friction = 0.35f, .restitution = 0.05f, .density = 0.45f}});
    }
    if (disturbance.poured > 0) Pour(spawner->LiveCount() + disturbance.poured);
    float woke = -1;
    for (int f = 1; f <= 60 && woke < 0; ++f) {
        engine.RunFrame(1.0f / 60);
        if (Still(*spawner).asleep < 0.1f) woke = static_cast<float>(f) / 60;
    }
    EXPECT_GE(woke, 0) << "it never woke";
    EXPECT_LE(woke, disturbance.within);

    Seconds(0.3f);
    cupBody->MoveRotation(0);
    if (!disturbance.held) engine.physics().SetGravity({0, -9.81f});
    still = RestWithin(8);
    EXPECT_EQ(still.asleep, 1) << "after it, fastest " << still.fastest;
    if (piece) {
        // Floating: within about a piece of the surface, not sunk into the liquid.
        float surface = 0;
        for (const auto& t : LiquidSurface(*spawner, spawner->cupInside))
            surface = std::max(surface, t.value_or(0));
        EXPECT_GT(piece->position().y - kBottom, surface - 0.3f) << "the piece sank";
    }
}

INSTANTIATE_TEST_SUITE_P(Disturbances, SettledFill, ::testing::ValuesIn(kDisturbances),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// A floating cube leaves a hole in the drops under it; the surface a script reads is the
// liquid's level there, not the cube's draft.
TEST_F(CupFixture, TheSurfaceUnderAFloatingCubeReadsTheLevelBesideIt) {
    spawner->node().SetPosition({0, kBottom + 3.7f, 0});
    Pour(60);
    std::vector<Node*> cubes;
    for (float x : {-0.3f, 0.3f}) {
        Node& cube = engine.scene().CreateNode("Piece");
        cube.SetPosition({x, 0, 0});
        cube.AddComponent<physics::Body>(
            physics::BodyDef{.linearDamping = 1.2f, .angularDamping = 1.5f});
        cube.AddComponent<physics::BoxCollider>(physics::BoxColliderDef{
            .size = {0.3f, 0.3f},
            .material = {.friction = 0.35f, .restitution = 0.05f, .density = 0.45f}});
        cubes.push_back(&cube);
    }
    Seconds(4);
    const auto tops = LiquidSurface(*spawner, spawner->cupInside);
    float level = 0;
    for (const auto& t : tops) {
        ASSERT_TRUE(t.has_value()) << Describe(tops);
        level = std::max(level, *t);
    }
    // Its top about level with the liquid's, or above: floating, not sunk.
    for (Node* cube : cubes)
        EXPECT_GT(cube->position().y + 0.15f - kBottom, level - kDiameter / 2) << "it sank";
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << Describe(tops);
}

TEST_F(CupFixture, ADrinkTheCupCarriesMovesWithItAndStaysLevel) {
    // The win and lose moves put the drink's container under the cup: the drops ride along, so
    // the cup's motion is no speed for them to be slowed towards.
    spawner->node().SetPosition({0, kBottom + 3.7f, 0});
    Pour(60);
    Seconds(2.5f);
    spawner->_parent->SetParent(cup, true);
    Vec3 at = cup->position();
    float worst = 0;
    for (int frame = 0; frame < 48; ++frame) {
        at.x += (frame < 24 ? 3.0f : -3.0f) / 60;  // 1.2 m there and back in 0.8 s
        cup->SetPosition(at);
        engine.RunFrame(1.0f / 60);
        worst = std::max(worst, SurfaceSpread(LiquidSurface(*spawner, spawner->cupInside)));
    }
    EXPECT_LT(worst, kDiameter);
    EXPECT_EQ(spawner->LiveCount(), 60);
}
