#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/scene/game_scene.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_surface.h"
#include "game/simulation/liquid/metaball_particle.h"

using namespace engine;

namespace {

// The cup's inner walls as the cup art has them, 2.2 units wide at scale 1 (scene.json "cup"),
// with the liquid's own numbers from scene.json.
constexpr float kArtPx = 400.0f / 2.2f;
constexpr float kBottom = -2.88f, kHeight = 480 / kArtPx;
Vec2 Inner(float x, float y) {
    return {(x - 200) / kArtPx, kBottom + (520 - y) / kArtPx};
}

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
        Node& cup = s.CreateNode("Gob");
        cupBody =
            cup.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
        spawner->cupInside = {&cup, kBottom, 120 / kArtPx, 140 / kArtPx, kHeight};
        cup.AddComponent<physics::EdgeCollider>(physics::EdgeColliderDef{
            .points = {Inner(60, 40), Inner(80, 520), Inner(320, 520), Inner(340, 40)}});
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
        const float halfWidth = (120 + 20 * depth) / kArtPx;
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
    for (MetaballParticleClass* d : spawner->particles())
        if (d->Active()) {
            // Round drops may stand a few rows above a full cup before they roll off.
            EXPECT_TRUE(InCup(d->node().position(), 0.6f)) << d->node().position().y;
            ++inCup;
        }
    EXPECT_LT(inCup, 150);  // the rest went over the rim onto the plane
    EXPECT_GT(inCup, 95);
}

namespace {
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

TEST_F(CupFixture, TheSurfaceLevelsAfterAPourATipAndATilt) {
    constexpr float kDiameter = 0.21f;
    // The stream falls right of the middle, so a heap builds there while pouring.
    Pour(60);
    Seconds(1.5f);
    auto tops = LiquidSurface(*spawner, spawner->cupInside);
    ASSERT_EQ(tops.size(), 8u);
    for (const auto& t : tops) ASSERT_TRUE(t.has_value()) << Describe(tops);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after the pour: " << Describe(tops);

    // Tip the cup part way, as the empty-cup button does (10 degrees a step), and right it.
    float angle = 0;
    for (int step = 0; step < 6; ++step) cupBody->MoveRotation(angle -= 10), Seconds(0.02f);
    Seconds(0.3f);
    for (int step = 0; step < 6; ++step) cupBody->MoveRotation(angle += 10), Seconds(0.02f);
    Seconds(2.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after a tip: " << Describe(tops);
    const int kept = spawner->LiveCount();
    EXPECT_GT(kept, 10);

    // A tilted phone sloshes the liquid to one side; it comes back level.
    engine.physics().SetGravity({4, -9.81f});
    Seconds(0.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_GT(SurfaceSpread(tops), kDiameter) << "the slosh did not show: " << Describe(tops);
    engine.physics().SetGravity({0, -9.81f});
    Seconds(2.5f);
    tops = LiquidSurface(*spawner, spawner->cupInside);
    EXPECT_LT(SurfaceSpread(tops), kDiameter) << "after the slosh: " << Describe(tops);
}
