// Bodies following their nodes: switching off, code moves, kinematic moves, write-back.
#include <box2d/box2d.h>

#include <cmath>

#include "tests/physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsFixture, SwitchedOffBodyLeavesTheSimulationAndReturnsWhereItsNodeIs) {
    Ground("Plane", {0, -1});
    Node& ball = Ball("Ball", {0, 3});
    auto* body = ball.GetComponent<Body>();
    Seconds(0.3f);
    ASSERT_LT(body->velocity().y, -1);

    ball.SetActive(false);
    const Vec2 frozen = At(ball);
    Seconds(1);
    EXPECT_EQ(At(ball), frozen);
    EXPECT_FALSE(body->isSimulated());
    EXPECT_EQ(world().OverlapPoint(frozen), nullptr);

    // Moved while off, with a velocity set while off: both hold when it comes back.
    ball.SetPosition({2, 2, 0});
    body->SetVelocity({1, 0});
    ball.SetActive(true);
    EXPECT_EQ(body->position(), (Vec2{2, 2}));
    EXPECT_EQ(body->velocity(), (Vec2{1, 0}));
    EXPECT_EQ(world().OverlapPoint({2, 2}), ball.GetComponent<Collider>());

    // Off and on again without a new velocity: it starts at rest.
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    Seconds(1.5f);
    EXPECT_NEAR(ball.position().x, 2, 0.01f);
    EXPECT_NEAR(ball.position().y, -0.25f, 0.05f);
}

TEST_F(PhysicsFixture, DisablingTheBodyComponentTakesItsChildCollidersOut) {
    Node& cup = scene().CreateNode("Cup");
    auto* body = cup.AddComponent<Body>(BodyDef{.type = BodyType::Static});
    Node& wall = scene().CreateNode("Wall", &cup);
    wall.SetLocalPosition({1, 0, 0});
    auto* box = wall.AddComponent<BoxCollider>(BoxColliderDef{.size = {0.2f, 2}});
    Seconds(0.1f);
    EXPECT_EQ(world().OverlapPoint({1, 0.5f}), box);
    body->SetEnabled(false);
    EXPECT_EQ(world().OverlapPoint({1, 0.5f}), nullptr);
    body->SetEnabled(true);
    EXPECT_EQ(world().OverlapPoint({1, 0.5f}), box);
}

struct MoveCase {
    const char* name;
    bool withBody;
    BodyType type;
    friend std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }
};

class CodeMoveTest : public PhysicsFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CodeMoveTest, ACodeMoveOfTheNodeIsPickedUp) {
    Node& shelf = scene().CreateNode("Shelf");
    if (GetParam().withBody) shelf.AddComponent<Body>(BodyDef{.type = GetParam().type});
    auto* box = shelf.AddComponent<BoxCollider>(BoxColliderDef{.size = {1, 0.2f}});
    Node& rider = Ball("Rider", {0, 0.36f}, 0.25f);
    Seconds(1);  // the rider settles on the shelf and falls asleep
    ASSERT_NEAR(rider.position().y, 0.36f, 0.03f);

    shelf.SetPosition({3, 0, 0});
    shelf.SetRotation(90);
    Seconds(0.02f);
    EXPECT_EQ(world().OverlapPoint({3, 0.4f}), box);  // turned upright at its new place
    EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
    Seconds(1);
    EXPECT_LT(rider.position().y, -1);  // woken and left without support
    EXPECT_EQ(shelf.position(), (Vec3{3, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Bodies, CodeMoveTest,
                         ::testing::Values(MoveCase{"ImplicitStatic", false, BodyType::Static},
                                           MoveCase{"Static", true, BodyType::Static},
                                           MoveCase{"Kinematic", true, BodyType::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, MoveRotationTurnsAKinematicBodyByStepsAndKeepsItsOwnVelocity) {
    Node& cup = scene().CreateNode("Cup");
    auto* body = cup.AddComponent<Body>(BodyDef{.type = BodyType::Kinematic});
    cup.AddComponent<BoxCollider>();
    Seconds(0.02f);
    for (int step = 1; step <= 16; ++step) {
        float next = std::max(body->rotation() - 10, -150.0f);
        body->MoveRotation(next);
        world().Step(0.02f);
        EXPECT_NEAR(body->rotation(), std::max(-10.0f * step, -150.0f), 1e-3f) << step;
    }
    EXPECT_NEAR(cup.rotation(), -150, 1e-3f);
    EXPECT_EQ(body->angularVelocity(), 0);
}

TEST_F(PhysicsFixture, MovePositionCarriesWhatRestsOnAKinematicBody) {
    Node& lift = scene().CreateNode("Lift");
    auto* body = lift.AddComponent<Body>(BodyDef{.type = BodyType::Kinematic});
    lift.AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 0.2f}});
    Node& rider = Ball("Rider", {0, 0.36f});
    Seconds(1);
    for (int i = 1; i <= 50; ++i) {
        body->MovePosition({0, 0.03f * static_cast<float>(i)});
        world().Step(0.02f);
    }
    EXPECT_NEAR(lift.position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(rider.position().y, 1.5f + 0.36f, 0.05f);  // pushed up, not left inside
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsFixture, BodyUnderATurnedScaledParentFallsExactlyLikeAFreeBox2DBody) {
    Node& holder = scene().CreateNode("_metaBalls");
    holder.SetPosition({1, 1, 0});
    holder.SetRotation(30);
    holder.SetLocalScale({2, 2, 1});
    Node& drop = scene().CreateNode("Drop", &holder);
    drop.SetPosition({1, 3, 0.5f});
    auto* body = drop.AddComponent<Body>();
    drop.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.05f});  // 0.1 m at scale 2
    Seconds(0.02f);

    // A twin made straight in Box2D, far to the side: the write-back through the turned parent
    // must never be read back as a code move, or its round-off would creep into the body.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(body->position().x + 5, body->position().y);
    def.linearVelocity.Set(0, body->velocity().y);
    b2Body* twin = world().native().CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.1f;
    twin->CreateFixture(&circle, 1);
    for (int i = 0; i < 25; ++i) {
        world().Step(0.02f);
        ASSERT_EQ(body->position().y, twin->GetPosition().y) << i;
    }
    EXPECT_NEAR(drop.position().x, 1, 1e-4f);  // straight down in the world
    EXPECT_NEAR(drop.position().y, body->position().y, 1e-4f);
    EXPECT_NEAR(drop.position().z, 0.5f, 1e-5f);  // depth kept
    EXPECT_LT(drop.position().y, 2.0f);
}

TEST_F(PhysicsFixture, CompoundCupOfChildWallsHoldsFallingCircles) {
    // Three walls under one static body, the whole cup scaled as on a narrow screen.
    Node& cup = scene().CreateNode("Gob");
    cup.SetPosition({0, -2, 0});
    cup.SetLocalScale({0.9f, 0.9f, 1});
    cup.AddComponent<Body>(BodyDef{.type = BodyType::Static});
    struct Wall {
        Vec3 at;
        Vec2 size;
    };
    for (Wall w : {Wall{{0, -1.5f, 0}, {3.2f, 0.3f}}, Wall{{-1.5f, 0.5f, 0}, {0.3f, 4}},
                   Wall{{1.5f, 0.5f, 0}, {0.3f, 4}}}) {
        Node& wall = scene().CreateNode("Wall", &cup);
        wall.SetLocalPosition(w.at);
        wall.AddComponent<BoxCollider>(BoxColliderDef{.size = w.size});
    }
    std::vector<Node*> drops;
    for (int i = 0; i < 80; ++i) {
        const float x = -1.0f + 0.25f * static_cast<float>(i % 9);
        const float y = 0.0f + 0.25f * static_cast<float>(i / 9);
        drops.push_back(&Ball("Drop", {x, y}, 0.09f));
    }
    Seconds(3);
    // Inside, in world metres: walls' inner faces at ±(1.5 - 0.15) × 0.9, floor at -2 - 1.35 × 0.9.
    for (Node* d : drops) {
        EXPECT_GT(d->position().x, -1.215f);
        EXPECT_LT(d->position().x, 1.215f);
        EXPECT_GT(d->position().y, -3.215f + 0.08f);
    }
}

// A group put to sleep whole goes through every body touching another, but not through the
// ground; a body that may not sleep, or one the caller will not let rest, keeps all awake.
TEST_F(PhysicsFixture, SleepTouchingSleepsAGroupOnlyWhenEachMayRest) {
    Ground("Ground", {0, -0.5f});
    Node& bottom = Ball("Bottom", {0, 0.25f});
    Node& top = Ball("Top", {0, 0.75f});
    Node& apart = Ball("Apart", {3, 0.25f});
    Node& fussy = Ball("Fussy", {-3, 0.25f}, 0.25f, BodyDef{.allowSleep = false});
    Node& onFussy = Ball("OnFussy", {-3, 0.75f});
    Seconds(0.2f);
    auto body = [](Node& n) { return n.GetComponent<Body>(); };
    auto any = [](const Body&) { return true; };

    EXPECT_FALSE(
        world().SleepTouching(*body(top), [&](const Body& b) { return &b != body(bottom); }));
    EXPECT_TRUE(body(top)->isAwake() && body(bottom)->isAwake());
    EXPECT_TRUE(world().SleepTouching(*body(top), any));
    EXPECT_FALSE(body(top)->isAwake() || body(bottom)->isAwake());
    EXPECT_TRUE(body(apart)->isAwake()) << "reached across the ground";

    EXPECT_FALSE(world().SleepTouching(*body(onFussy), any));
    EXPECT_TRUE(body(onFussy)->isAwake() && body(fussy)->isAwake());
}
