// Colliders: scale, run-time switches, clones, mass; and the world's queries and gravity.
#include <box2d/box2d.h>

#include <cmath>

#include "tests/physics_fixture.h"

using namespace physics_test;

TEST_F(PhysicsFixture, ScreenPixelsMapToTheWorldCameraAndFindATappedBonus) {
    // 540 x 960: 96 pixels per metre, the centre pixel on the origin.
    EXPECT_EQ(world().ScreenToWorld(270, 480), (Vec2{0, 0}));
    // The right edge is 270 pixels from the centre, and 270 / 96 = 2.8125; the top edge is 480 /
    // 96 = 5 up. Pixel rows grow downwards while world y grows upwards, so row 0 maps to +5.
    EXPECT_EQ(world().ScreenToWorld(540, 0), (Vec2{2.8125f, 5}));
    EXPECT_EQ(world().ScreenToWorld(0, 960), (Vec2{-2.8125f, -5}));

    Node& bonus = scene().CreateNode("Bonus");
    bonus.SetTag("Bonus");
    bonus.SetPosition({1, 2, 0});
    auto* trigger =
        bonus.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.3f, .isTrigger = true});
    Node& behind = Ground("Backdrop", {1, 2}, {2, 2});
    behind.SetPosition({1, 2, 1});  // further from the camera
    Seconds(0.02f);
    // One metre right of the centre and two up is (1, 2), where the bonus and the backdrop
    // overlap. The one nearer the camera must win, even though it is a trigger.
    EXPECT_EQ(world().ColliderAtScreen(270 + 96, 480 - 2 * 96), trigger);
    EXPECT_EQ(world().ColliderAtScreen(270 + 96 + 40, 480 - 2 * 96),
              behind.GetComponent<Collider>());  // 0.42 m off the bonus's centre
    // This pixel is about (-2.7, 4.9) in the world, clear of both colliders.
    EXPECT_EQ(world().ColliderAtScreen(10, 10), nullptr);

    // It drifts by code in Update: the next tap finds it where it is drawn, before any step.
    bonus.SetPosition({-1, 2, 0});
    EXPECT_EQ(world().OverlapPoint({-1, 2}), trigger);
}

TEST_F(PhysicsFixture, RaycastFindsTheNearestColliderAlongTheSegment) {
    Ground("Near", {0, 1}, {1, 1});
    Ground("Far", {0, 3}, {1, 1});
    auto* sensor = Ground("Sensor", {0, -1}, {1, 1}).GetComponent<Collider>();
    sensor->SetTrigger(true);
    Seconds(0.02f);

    // Far is the nearer one from above: it spans 2.5 to 3.5, so the ray meets its top face at 3.5
    // with the normal pointing up. Its name fits only the view from below.
    RaycastHit hit = world().RaycastFirst({0, 5}, {0, -5});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->node().name(), "Far");
    EXPECT_NEAR(hit.point.y, 3.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);

    // From below, the trigger at -1.5 to -0.5 comes first. Passing false leaves triggers out, and
    // the ray goes on to Near.
    EXPECT_EQ(world().RaycastFirst({0, -5}, {0, 5}).collider, sensor);
    EXPECT_EQ(world().RaycastFirst({0, -5}, {0, 5}, false).collider->node().name(), "Near");
    EXPECT_FALSE(world().RaycastFirst({2, 0}, {2, 0}));  // no length: nothing, no assert
}

TEST_F(PhysicsFixture, NodeScaleScalesTheShapeAndCollapsedShapesAreLeftOutUntilTheyGrow) {
    Node& n = scene().CreateNode("Piece");
    auto* circle = n.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.5f});
    Node& boxNode = scene().CreateNode("Box");
    boxNode.SetPosition({3, 0, 0});
    auto* box = boxNode.AddComponent<BoxCollider>(BoxColliderDef{.size = {1, 1}, .angle = 45});

    struct Case {
        Vec3 scale;
        Vec2 probe;  // relative to the node
        bool inside;
    };
    // The rows run in order on the same nodes, so the last one proves that a shape returns after
    // the collapse. In the third, the radius is 0.5 * 2 = 1, so a point 0.9 up is inside although
    // y is scaled by 0.5.
    const Case cases[] = {
        {{1, 1, 1}, {0.45f, 0}, true},   {{1, 1, 1}, {0.6f, 0}, false},
        {{2, 0.5f, 1}, {0, 0.9f}, true},  // a circle takes the larger axis
        {{0, 0, 1}, {0, 0}, false},       // collapsed: no fixture, no crash
        {{1, 1, 1}, {0, 0.45f}, true},    // grown back
    };
    // The same scale goes to both nodes, and one short step lets the colliders pick it up before
    // they are probed.
    for (const Case& c : cases) {
        n.SetLocalScale(c.scale);
        boxNode.SetLocalScale(c.scale);
        Seconds(0.02f);
        EXPECT_EQ(world().OverlapPoint(c.probe) == circle, c.inside) << c.scale.x;
        // The box is turned 45 degrees: its corner reaches 0.707 along x.
        EXPECT_EQ(box->OverlapPoint(Vec2{3, 0} + Vec2{0.68f * c.scale.x, 0}), c.scale.x > 0)
            << c.scale.x;
    }
    // The collapsed row must also leave a message in the log, so a shape that vanished can be
    // traced.
    EXPECT_NE(engine.log().recent().find("too small"), std::string::npos);
}

TEST_F(PhysicsFixture, ColliderSwitchedOffByItselfOrByItsNodeLeavesAndComesBack) {
    Node& n = Ground("Plane", {0, 0}, {1, 1});
    auto* box = n.GetComponent<Collider>();
    Seconds(0.02f);
    ASSERT_EQ(world().OverlapPoint({0, 0}), box);
    // No step runs between a switch and its query here, so each change must take effect at once.
    // The component's own switch and the node's are tried in turn, since either can take the
    // collider out.
    box->SetEnabled(false);
    EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(world().OverlapPoint({0, 0}), box);
    n.SetActive(false);
    EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
    n.SetActive(true);
    EXPECT_EQ(world().OverlapPoint({0, 0}), box);
}

TEST_F(PhysicsFixture, ClonesSimulateOnTheirOwnAndOutliveNothingTheyShare) {
    Ground("Plane", {0, -3});
    // The template is static while its copies are made dynamic, so a copy that shared its body
    // would change the template too.
    Node& drop = Ball("Drop", {0, 0}, 0.1f, BodyDef{.type = BodyType::Static});
    Seconds(0.02f);
    std::vector<Node*> copies;
    for (int i = 0; i < 3; ++i) {
        Node& copy = scene().Clone(drop);
        copy.SetPosition({static_cast<float>(i) - 1, 1, 0});
        copy.GetComponent<Body>()->SetType(BodyType::Dynamic);
        copies.push_back(&copy);
    }
    drop.SetActive(false);  // the template leaves; its copies must not
    Seconds(1);
    for (Node* c : copies) {
        auto* body = c->GetComponent<Body>();
        EXPECT_NE(body->native(), drop.GetComponent<Body>()->native());
        EXPECT_TRUE(body->isSimulated());
        // The copies rest with their centres one radius, 0.1, above the plane's top at -2.5.
        EXPECT_NEAR(c->position().y, -2.4f, 0.05f);
    }
    // Teardown destroys every body exactly once (a shared pointer would crash here).
}

TEST_F(PhysicsFixture, MassComesFromDensityUnlessTheBodySetsIt) {
    Node& a = Ball("A", {0, 0}, 0.5f);
    Node& b = Ball("B", {2, 0}, 0.5f, BodyDef{.mass = 2});
    Seconds(0.02f);
    // The area of a circle of radius 0.5, about 0.785. At the default density the mass equals the
    // area.
    const float area = 3.14159265f * 0.25f;
    EXPECT_NEAR(a.GetComponent<Body>()->mass(), area, 1e-4f);
    EXPECT_NEAR(b.GetComponent<Body>()->mass(), 2, 1e-5f);

    b.GetComponent<Collider>()->SetDensity(5);  // the override holds through fixture changes
    b.SetLocalScale({2, 2, 1});
    Seconds(0.02f);
    EXPECT_NEAR(b.GetComponent<Body>()->mass(), 2, 1e-5f);
    // Zero removes the override, and the mass comes from the shape again. Scale 2 makes the area
    // four times as large and the density is now 5, so it is 5 * 4 * 0.785, about 15.7.
    b.GetComponent<Body>()->SetMass(0);
    EXPECT_NEAR(b.GetComponent<Body>()->mass(), 5 * 4 * area, 1e-3f);
}

TEST_F(PhysicsFixture, GravityChangeWakesAPileThatFellAsleep) {
    Ground("Plane", {0, -1});
    Node& ball = Ball("Ball", {0, 0});
    Seconds(2);
    // Without a sleeping ball the rest would prove nothing. Box2D's own SetGravity does not wake
    // bodies, so the world has to do it, or the ball would stay where it is.
    ASSERT_FALSE(ball.GetComponent<Body>()->native()->IsAwake());
    world().SetGravity({5, -9.81f});  // the phone tilts
    Seconds(0.5f);
    EXPECT_GT(ball.position().x, 0.2f);
}

TEST_F(PhysicsFixture, ColliderJoinsItsNearestBodyWhateverTheOrderAndFollowsAReparent) {
    // Counts what Box2D really holds by walking the body's fixture list, so a fixture left behind
    // on the old body shows up even when attachedBody already names the new one.
    auto fixtureCount = [](Body* b) {
        int n = 0;
        for (b2Fixture* f = b->native()->GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    };
    Ground("Plane", {0, -1});
    Node& piece = scene().CreateNode("Piece");
    piece.SetPosition({0, 1, 0});
    auto* circle = piece.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.25f});
    Seconds(0.5f);
    EXPECT_EQ(circle->attachedBody(), nullptr);  // static on its own until a Body comes
    EXPECT_EQ(piece.position().y, 1);

    // Both orders are covered: the circle was there before the body, and the box comes after it,
    // on a child node.
    auto* body = piece.AddComponent<Body>();
    Node& part = scene().CreateNode("Part", &piece);
    auto* box = part.AddComponent<BoxCollider>(BoxColliderDef{.size = {0.1f, 0.1f}});
    Seconds(1.5f);
    EXPECT_EQ(circle->attachedBody(), body);
    EXPECT_EQ(box->attachedBody(), body);
    EXPECT_EQ(fixtureCount(body), 2);
    // The plane's top is at -0.5, so a circle of radius 0.25 rests at -0.25.
    EXPECT_NEAR(piece.position().y, -0.25f, 0.05f);

    Node& other = Ball("Other", {3, 1});
    // The box must leave the first body, which keeps only its circle, and join the other one,
    // whose own circle makes two.
    part.SetParent(&other);
    Seconds(0.1f);
    EXPECT_EQ(box->attachedBody(), other.GetComponent<Body>());
    EXPECT_EQ(fixtureCount(body), 1);
    EXPECT_EQ(fixtureCount(other.GetComponent<Body>()), 2);
}
