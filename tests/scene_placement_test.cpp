/*
 * Moves scene nodes from one parent to another and checks what survives: the world placement by
 * default, the local one on request, and the old tree when the move would close a loop. A fixture
 * builds an engine without renderer or audio and hands the tests its scene. Placements are read
 * back right after a move, without running a frame, so a node has to answer with up-to-date world
 * values at once.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

EngineConfig Headless() {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    return c;
}

struct Placement {
    Vec3 position;
    float rotation;  // degrees
    Vec3 scale;
};

void Place(Node& n, const Placement& p) {
    n.SetLocalPosition(p.position);
    n.SetLocalRotation(p.rotation);
    n.SetLocalScale(p.scale);
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The engine must stay declared before scene: members are initialised in that order, and the
// reference is taken from the finished engine.
struct ScenePlacementTest : ::testing::Test {
    Engine engine{Headless()};
    Scene& scene = engine.scene();
};

}  // namespace

TEST_F(ScenePlacementTest, ReparentingKeepsTheWorldPlacementThroughTurnedAndScaledParents) {
    struct Case {
        const char* name;
        Placement grand, oldParent, newParent, node;
    };
    const Placement none{{0, 0, 0}, 0, {1, 1, 1}};
    // Rows that turn a parent give it equal x and y scales. An uneven scale under a turn would
    // shear the node, and no mix of position, angle and scale can describe that, so uneven parents
    // appear only without turns.
    const Case cases[] = {
        {"moved parents",
         none,
         {{1, 2, 0}, 0, {1, 1, 1}},
         {{-3, 1, 0}, 0, {1, 1, 1}},
         {{0.5f, 0.5f, 0}, 10, {1, 1, 1}}},
        {"turned and scaled",
         none,
         {{1, 2, 0}, 90, {2, 2, 1}},
         {{-3, 1, 0}, -30, {0.5f, 0.5f, 1}},
         {{1, 0, 0}, 15, {1.5f, 0.5f, 1}}},
        {"under a turned grandparent",
         {{2, -1, 0}, 45, {3, 3, 1}},
         {{0, 4, 0}, 120, {1, 1, 1}},
         {{1, 1, 0}, 60, {0.25f, 0.25f, 1}},
         {{-2, 1, 0}, -80, {1, 2, 1}}},
        {"uneven scales, no turns",
         none,
         {{1, 0, 0}, 0, {2, 0.5f, 1}},
         {{0, 3, 0}, 0, {1, 4, 1}},
         {{1, 1, 0}, 0, {1, 1, 1}}},
        {"depth",
         none,
         {{0, 0, 2}, 0, {1, 1, 1}},
         {{0, 0, -1}, 0, {1, 1, 1}},
         {{0, 0, 0.5f}, 0, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& grand = scene.CreateNode("grand");
        Node& oldParent = scene.CreateNode("old");
        Node& newParent = scene.CreateNode("new", &grand);
        Node& node = scene.CreateNode("node", &oldParent);
        Node& child = scene.CreateNode("child", &node);
        Place(grand, c.grand);
        Place(oldParent, c.oldParent);
        Place(newParent, c.newParent);
        Place(node, c.node);
        child.SetLocalPosition({0, 1, 0});
        const Vec3 pos = node.position(), scale = node.lossyScale(), childPos = child.position();
        const float rot = node.rotation();

        // In the uneven row the node stands at (3, 0.5) with scale (2, 0.5). Under the new parent
        // at (0, 3) with scale (1, 4) it needs the local position (3, -0.625) and scale (2,
        // 0.125).
        node.SetParent(&newParent);
        EXPECT_EQ(node.parent(), &newParent);
        ExpectNear(node.position(), pos);
        EXPECT_NEAR(node.rotation(), rot, 1e-3f);
        ExpectNear(node.lossyScale(), scale);
        ExpectNear(child.position(), childPos);  // the subtree comes along unchanged

        node.SetParent(nullptr);  // to the scene root
        EXPECT_EQ(node.parent(), &scene.root());
        ExpectNear(node.position(), pos);
        ExpectNear(node.lossyScale(), scale);
    }
}

TEST_F(ScenePlacementTest, ReparentingWithoutKeepingWorldKeepsTheLocalPlacement) {
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b");
    b.SetLocalPosition({5, 0, 0});
    b.SetLocalRotation(90);
    Node& n = scene.CreateNode("n", &a);
    Place(n, {{1, 2, 0}, 30, {2, 2, 1}});
    n.SetParent(&b, /*keepWorld=*/false);
    EXPECT_EQ(n.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(n.localRotation(), 30);
    EXPECT_EQ(n.localScale(), (Vec3{2, 2, 1}));
    // The local (1, 2) turned by 90 degrees is (-2, 1), and the parent's 5 in x makes it (3, 1).
    ExpectNear(n.position(), {3, 1, 0});
    EXPECT_EQ(n.siblingIndex(), 0);
    EXPECT_EQ(a.childCount(), 0);
}

TEST_F(ScenePlacementTest, ANodeCannotMoveUnderItsOwnSubtreeAndTheRootStays) {
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    Node& c = scene.CreateNode("c", &b);
    // Both calls would close a loop, a under its own grandchild and then under itself, so they
    // have to leave the tree as it was.
    a.SetParent(&c);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), &scene.root());
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(scene.root().FindPath("a/b/c"), &c);
    scene.root().SetParent(&a);
    EXPECT_EQ(scene.root().parent(), nullptr);
}
