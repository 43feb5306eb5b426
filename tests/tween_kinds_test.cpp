/*
 * Runs each kind of tween on a real engine without renderer or audio and compares the node or tint
 * with values worked out by hand. The fixture owns the engine, a transformed parent, a child node
 * and a tintable component; tests build a tween, play it, and step time with Frames at 60 frames a
 * second. Because time moves only through RunFrame, 30 frames are half a second and the middle of
 * a tween can be checked exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tintable.h"
#include "engine/tween/tweens.h"

using namespace engine;
using tween::Ease;

namespace {

EngineConfig Headless() {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    return c;
}

// Keeps the colour in a plain field, so a test can set the start value and read back what a tween
// wrote without any drawing component.
struct FakeTint : Behaviour<FakeTint>, Tintable {
    Color c{0.2f, 0.4f, 0.6f, 1};
    Color tint() const override { return c; }
    void SetTint(Color v) override { c = v; }
};

// Member order matters: the engine must exist before the nodes are created in its scene, and the
// node before the component is added to it.
struct TweenKindsTest : ::testing::Test {
    Engine engine{Headless()};
    Node& parent = engine.scene().CreateNode("parent");
    Node& node = engine.scene().CreateNode("n", &parent);
    FakeTint* tint = node.AddComponent<FakeTint>();
    TweenKindsTest() {
        // World and local differ: the parent is moved, turned and scaled.
        parent.SetPosition({1, 2, 0});
        parent.SetLocalRotation(90);
        parent.SetLocalScale({2, 2, 1});
        // Scaled by 2 and turned by 90 degrees, this offset of 0.5 along local x becomes 1 unit
        // along world y, so a tween that mixes up local and world values misses its expected
        // numbers.
        node.SetLocalPosition({0.5f, 0, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(TweenKindsTest, EachKindRunsFromTheCurrentValueToItsEnd) {
    // make builds the tween without playing it, read samples the one number that is compared, and
    // end is that number's expected final value.
    struct Case {
        const char* name;
        std::function<tween::Tween(TweenKindsTest&)> make;
        std::function<float(TweenKindsTest&)> read;
        float end;
    };
    const Case cases[] = {
        {"MoveTo",
         [](auto& t) {
             return tween::MoveTo(t.node, {4, -3, 0}, 1);
         },
         [](auto& t) { return t.node.position().y; }, -3},
        {"MoveX", [](auto& t) { return tween::MoveX(t.node, 4, 1); },
         [](auto& t) { return t.node.position().x; }, 4},
        {"MoveY", [](auto& t) { return tween::MoveY(t.node, -2, 1); },
         [](auto& t) { return t.node.position().y; }, -2},
        {"LocalMoveTo",
         [](auto& t) {
             return tween::LocalMoveTo(t.node, {0, 0, 6}, 1);
         },
         [](auto& t) { return t.node.localPosition().z; }, 6},
        {"ScaleTo", [](auto& t) { return tween::ScaleTo(t.node, 3, 1); },
         [](auto& t) { return t.node.localScale().y; }, 3},
        {"RotateTo", [](auto& t) { return tween::RotateTo(t.node, 45, 1); },
         [](auto& t) { return t.node.rotation(); }, 45},
        {"LocalRotateTo", [](auto& t) { return tween::LocalRotateTo(t.node, -30, 1); },
         [](auto& t) { return t.node.localRotation(); }, -30},
        {"FadeTo tint", [](auto& t) { return tween::FadeTo(*t.tint, 0, 1); },
         [](auto& t) { return t.tint->c.a; }, 0},
        {"ColorTo",
         [](auto& t) {
             return tween::ColorTo(*t.tint, {1, 0, 0, 0.5f}, 1);
         },
         [](auto& t) { return t.tint->c.g; }, 0},
        {"To",
         [](auto& t) {
             // The lambdas hold a reference to the fixture, which outlives the tween. SetTarget is
             // needed because a getter and setter alone give the tween no node, and without one it
             // would not play by itself.
             return tween::To([&t] { return t.tint->c.b; }, [&t](float v) { t.tint->c.b = v; },
                              0.1f, 1)
                 .SetTarget(&t.node);
         },
         [](auto& t) { return t.tint->c.b; }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case works on the same node and tint, so what the previous one changed is put back
        // before the start value is read.
        node.SetLocalPosition({0.5f, 0, 0});
        node.SetLocalRotation(0);
        node.SetLocalScale(Vec3::One());
        tint->c = {0.2f, 0.4f, 0.6f, 1};
        const float start = c.read(*this);
        auto t = c.make(*this).SetEase(Ease::Linear).Play();
        Frames(30);
        // Linear easing makes half the time half the way: ScaleTo goes from 1 to 3 and must read 2
        // here.
        EXPECT_NEAR(c.read(*this), (start + c.end) / 2, 1e-3f);
        Frames(30);
        EXPECT_NEAR(c.read(*this), c.end, 1e-5f);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenKindsTest, TheDefaultEaseIsOutQuad) {
    tween::ScaleTo(node, 2, 1).Play();
    Frames(30);
    // OutQuad is at 0.75 halfway through, so the scale is 1 + 0.75 * (2 - 1) = 1.75; a linear
    // default would give 1.5.
    EXPECT_NEAR(node.localScale().x, 1.75f, 1e-3f);
}

TEST_F(TweenKindsTest, FadesChangeOnlyAlphaAndTheNodeFormReachesEveryTintable) {
    auto* second = node.AddComponent<FakeTint>();
    second->c = {1, 1, 1, 0};
    tween::FadeTo(*tint, 0.5f, 0.5f).Play();
    Frames(30);
    EXPECT_EQ(tint->c, (Color{0.2f, 0.4f, 0.6f, 0.5f}));

    tween::FadeTo(node, 1, 0.5f).SetEase(Ease::Linear).Play();
    Frames(15);
    // Each tintable fades from its own alpha: halfway to 1, the first has gone from 0.5 to 0.75
    // and the second from 0 to 0.5.
    EXPECT_NEAR(tint->c.a, 0.75f, 1e-3f);
    EXPECT_NEAR(second->c.a, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(tint->c, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(second->c, (Color{1, 1, 1, 1}));
}

TEST_F(TweenKindsTest, AGetterSetterTweenNeedsATargetOrASequenceToPlay) {
    float v = 0;
    // Play has no effect on a tween without a target, but the handle stays usable: the sequence
    // below was given the engine and can run it.
    auto loose = tween::To([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f).Play();
    EXPECT_FALSE(loose.IsActive());
    tween::Sequence seq(engine);
    seq.Append(loose).Play();
    Frames(30);
    EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenKindsTest, PunchesAndShakesEndWhereTheyStartedAndStayWithinReach) {
    node.SetLocalPosition({1, 1, 0});
    tween::PunchScale(node, {0.5f, 0.5f, 0}, 1).Play();
    tween::ShakePosition(node, 0.3f, 1).Play();
    tween::ShakeRotation(node, 10, 1).Play();
    float widest = 0, furthest = 0, mostTurn = 0;
    // The peaks are taken after every single frame, since the motion swings back and forth. The
    // lower bounds below prove that something moved, the upper ones that it kept within the
    // requested strength.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(node.localScale().x - 1));
        furthest = std::max(furthest, (node.localPosition() - Vec3{1, 1, 0}).Length());
        mostTurn = std::max(mostTurn, std::abs(node.localRotation()));
    }
    EXPECT_GT(widest, 0.2f);
    EXPECT_LE(widest, 0.5f);
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, 0.3f + 1e-4f);
    EXPECT_GT(mostTurn, 1);
    EXPECT_LE(mostTurn, 10 + 1e-3f);
    // These compare exactly, not nearly: a small remainder would add up when punches and shakes
    // are played again and again on one node.
    EXPECT_EQ(node.localScale(), Vec3::One());
    EXPECT_EQ(node.localPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(node.localRotation(), 0);
    EXPECT_EQ(engine.tweens().count(), 0);
}
