// Contacts and the layer matrix.
#include "tests/physics_fixture.h"

using namespace physics_test;

namespace {

/// Switches its own node off on the first contact, as a particle does on the spill surface.
struct SwitchOffOnContact : Behaviour<SwitchOffOnContact> {
    void OnContactBegin(Collider&, const std::string&) override { node().SetActive(false); }
};

}  // namespace

TEST_F(PhysicsFixture, ContactBeginReachesBothNodesOnceWithTheOtherTag) {
    Node& ground = Ground("Plane", {0, -1});
    Node& ball = Ball("Ball", {0, 1});
    auto* groundLog = ground.AddComponent<ContactLog>();
    auto* ballLog = ball.AddComponent<ContactLog>();
    Seconds(2);  // falls, bounces a little, comes to rest: still one begin

    ASSERT_EQ(ballLog->tags, std::vector<std::string>{"Plane"});
    ASSERT_EQ(groundLog->tags, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog->others[0], ground.GetComponent<Collider>());
    EXPECT_EQ(groundLog->others[0], ball.GetComponent<Collider>());
}

TEST_F(PhysicsFixture, ContactGoesOnlyToComponentsStillActiveWhenDelivered) {
    Node& ground = Ground("Plane", {0, -1});
    Node& ball = Ball("Ball", {0, 1});
    ball.AddComponent<SwitchOffOnContact>();
    auto* afterSwitchOff = ball.AddComponent<ContactLog>();
    auto* disabled = ground.AddComponent<ContactLog>();
    disabled->SetEnabled(false);
    auto* groundLog = ground.AddComponent<ContactLog>();
    Seconds(1);

    EXPECT_FALSE(ball.activeSelf());
    EXPECT_TRUE(afterSwitchOff->tags.empty());
    EXPECT_TRUE(disabled->tags.empty());
    EXPECT_EQ(groundLog->tags, std::vector<std::string>{"Ball"});
}

TEST_F(PhysicsFixture, ContactOnAChildColliderAlsoReachesItsBodyNode) {
    Ground("Plane", {0, -1});
    Node& piece = scene().CreateNode("Piece");
    piece.SetPosition({0, 1, 0});
    piece.AddComponent<Body>();
    auto* pieceLog = piece.AddComponent<ContactLog>();
    Node& part = scene().CreateNode("Part", &piece);
    part.AddComponent<CircleCollider>(CircleColliderDef{.radius = 0.2f});
    auto* partLog = part.AddComponent<ContactLog>();
    Seconds(1.5f);

    EXPECT_EQ(partLog->tags, std::vector<std::string>{"Plane"});
    EXPECT_EQ(pieceLog->tags, std::vector<std::string>{"Plane"});
}

TEST_F(PhysicsFixture, AChainBeginsOncePerPairWhenTwoOfItsSegmentsTouch) {
    // The ball lands on the joint of two segments, touching both in the same step.
    Node& floor = scene().CreateNode("Plane");
    floor.SetTag("Plane");
    floor.AddComponent<EdgeCollider>(EdgeColliderDef{.points = {{-3, 0}, {0, -0.001f}, {3, 0}}});
    Node& ball = Ball("Ball", {0, 1});
    auto* log = ball.AddComponent<ContactLog>();
    Seconds(1.5f);
    EXPECT_EQ(log->tags.size(), 1u);
    EXPECT_GT(ball.position().y, 0.2f);  // both sides of an edge collide
}

TEST_F(PhysicsFixture, LayerMatrixKeepsPairsApartAndFollowsRunTimeLayerChanges) {
    world().SetLayerCollision(8, 0, false);
    EXPECT_FALSE(world().LayersCollide(0, 8));  // symmetric
    EXPECT_TRUE(world().LayersCollide(8, 8));

    Node& ground = Ground("Plane", {0, -1});
    auto* groundLog = ground.AddComponent<ContactLog>();
    Node& sinker = Ball("Sinker", {-2, 1});
    sinker.SetLayer(8);
    Node& rester = Ball("Rester", {2, 1});
    Seconds(1.5f);
    EXPECT_LT(sinker.position().y, -2);  // fell through without touching
    EXPECT_NEAR(rester.position().y, -0.25f, 0.05f);
    EXPECT_EQ(groundLog->tags, std::vector<std::string>{"Rester"});

    rester.SetLayer(8);  // e.g. a piece that touched the liquid
    Seconds(1);
    EXPECT_LT(rester.position().y, -1);

    // Turning the pair back on catches a body that is inside the ground's reach again.
    world().SetLayerCollision(0, 8, true);
    Node& late = Ball("Late", {0, 1});
    late.SetLayer(8);
    Seconds(1.5f);
    EXPECT_NEAR(late.position().y, -0.25f, 0.05f);
}
