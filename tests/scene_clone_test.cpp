/*
 * Checks that cloning a node copies its whole subtree with components, and that references between
 * the copied parts lead to the copies. The fixture builds a small template whose Holder points at
 * a node and a component inside the template and at one node outside it. Cloning copies the
 * fields, then OnCloned remaps the pointers, and only then does the copy wake. Holder's hooks
 * write to a log shared by template and copy, which shows when and how often a copy wakes.
 */
#include <gtest/gtest.h>

#include <string>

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

struct Part : Behaviour<Part> {
    int value = 0;
};

/// Holds references into its own object and one outside it, as scene components do.
struct Holder : Behaviour<Holder> {
    Node* part = nullptr;
    Part* peer = nullptr;
    Node* outside = nullptr;
    int value = 0;
    std::string* log = nullptr;
    // Keeps what part pointed to when Awake ran, so a test can tell whether the remapping came
    // first.
    Node* partAtAwake = nullptr;
    void OnCloned(const CloneMap& map) override {
        // Map gives the counterpart in the copy for a target inside the template and hands back
        // any other pointer unchanged, so it can be applied to every reference alike.
        part = map.Map(part);
        peer = map.Map(peer);
        outside = map.Map(outside);
    }
    void Awake() override {
        partAtAwake = part;
        if (log) *log += "A";
    }
    void OnEnable() override {
        if (log) *log += "E";
    }
};

struct SceneCloneTest : ::testing::Test {
    // Members are initialised in this order, and the nodes below need the engine and its scene to
    // exist first.
    Engine engine{Headless()};
    Scene& scene = engine.scene();
    std::string log;
    Node& outside = scene.CreateNode("outside");
    Node& tmpl = scene.CreateNode("cup");
    Node& lid = scene.CreateNode("Lid", &tmpl);
    Node& shine = scene.CreateNode("Shine", &lid);
    Node& hidden = scene.CreateNode("Hidden", &tmpl);
    Holder* holder = tmpl.AddComponent<Holder>();
    Part* lidPart = lid.AddComponent<Part>();

    SceneCloneTest() {
        tmpl.SetTag("Cup");
        tmpl.SetLayer(3);
        lid.SetLocalPosition({0, 2, 0});
        lid.SetLocalRotation(30);
        lid.SetLocalScale({2, 1, 1});
        hidden.SetActive(false);
        holder->part = &shine;
        holder->peer = lidPart;
        holder->outside = &outside;
        holder->value = 7;
        holder->log = &log;
        lidPart->value = 3;
        // Lets the template wake and write its own "AE" now. After the clear, whatever the log
        // holds comes from what the test does.
        engine.RunFrame(1.0f / 60);
        log.clear();
    }
};

}  // namespace

TEST_F(SceneCloneTest, ACloneCopiesTheTreeAndComponentsAndPointsReferencesAtItsOwnParts) {
    Node& container = scene.CreateNode("container");
    container.SetLocalPosition({10, 0, 0});
    Node& copy = scene.Clone(tmpl, &container);

    EXPECT_EQ(copy.parent(), &container);
    EXPECT_EQ(copy.tag(), "Cup");
    EXPECT_EQ(copy.layer(), 3);
    Node* copyLid = copy.Find("Lid");
    ASSERT_NE(copyLid, nullptr);
    EXPECT_EQ(copyLid->localPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(copyLid->localRotation(), 30);
    EXPECT_EQ(copyLid->localScale(), (Vec3{2, 1, 1}));
    // The container's 10 plus the template's local 0.
    EXPECT_EQ(copy.position().x, 10);  // local placement kept under the new parent
    ASSERT_NE(copy.FindPath("Lid/Shine"), nullptr);
    EXPECT_FALSE(copy.Find("Hidden")->activeSelf());

    auto* h = copy.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // Guards against a lookup that finds the template's component, which would satisfy the value
    // check below too.
    ASSERT_NE(h, holder);
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->part, copy.FindPath("Lid/Shine"));
    EXPECT_EQ(h->peer, copyLid->GetComponent<Part>());
    EXPECT_EQ(h->peer->value, 3);
    EXPECT_EQ(h->outside, &outside);     // outside the template: left alone
    EXPECT_EQ(h->partAtAwake, h->part);  // mapped before the copy woke
    EXPECT_EQ(log, "AE");                // woke once
    EXPECT_EQ(holder->part, &shine);     // the template is untouched
    EXPECT_EQ(tmpl.childCount(), 2);
}

TEST_F(SceneCloneTest, ACloneOfAnInactiveTemplateSleepsUntilSwitchedOn) {
    tmpl.SetActive(false);
    Node& copy = scene.Clone(tmpl);
    EXPECT_FALSE(copy.activeSelf());
    // The log pointer is copied with the other fields, so a hook that ran during cloning would
    // show up here.
    EXPECT_EQ(log, "");
    copy.SetActive(true);
    EXPECT_EQ(log, "AE");
    EXPECT_FALSE(tmpl.activeSelf());
}

TEST_F(SceneCloneTest, CloningUnderTheTemplateItselfCopiesItOnce) {
    Node& copy = scene.Clone(tmpl, &tmpl);
    EXPECT_EQ(copy.parent(), &tmpl);
    // Lid, Hidden and the copy itself. Copying a child list that already held the new node would
    // nest copies inside copies.
    EXPECT_EQ(tmpl.childCount(), 3);
    EXPECT_EQ(copy.childCount(), 2);  // Lid and Hidden, not a copy of itself
    EXPECT_EQ(copy.GetComponent<Holder>()->part, copy.FindPath("Lid/Shine"));
}
