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

/// Writes each hook it hears to a shared log: "A" Awake, "E" OnEnable, "D" OnDisable, "S"
/// Start, "U" Update, followed by its id.
struct Probe : Behaviour<Probe> {
    std::string* log;
    std::string id;
    std::function<void(Probe&)> onEnable;
    Probe(std::string* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { *log += "A" + id + " "; }
    void OnEnable() override {
        *log += "E" + id + " ";
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override { *log += "D" + id + " "; }
    void Start() override { *log += "S" + id + " "; }
    void Update() override { *log += "U" + id + " "; }
};

struct SceneActivationTest : ::testing::Test {
    Engine engine{Headless()};
    std::string log;
    Node& Make(const std::string& name, Node* parent = nullptr) {
        Node& n = engine.scene().CreateNode(name, parent);
        n.AddComponent<Probe>(&log, name);
        return n;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(SceneActivationTest, AtBeginEveryComponentAwakesBeforeAnyIsEnabled) {
    Node& a = Make("a");
    Make("b", &a);
    Node& off = Make("off");
    off.SetActive(false);
    Node& disabled = Make("x");
    disabled.GetComponent<Probe>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, "Aa Ab Ax Ea Eb Sa Sb Ua Ub ");
    log.clear();
    off.SetActive(true);  // woken late: its own Awake, then OnEnable, then Start before Update
    Frames(1);
    EXPECT_EQ(log, "Aoff Eoff Soff Ua Ub Uoff ");
}

TEST_F(SceneActivationTest, AChildOfAnInactiveParentKeepsItsOwnFlagAndHearsEachToggleOnce) {
    Node& parent = Make("p");
    Node& child = Make("c", &parent);
    Node& grandchild = Make("g", &child);
    Frames(1);
    log.clear();

    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_EQ(log, "Dg Dc Dp ");  // the subtree falls quiet before its parent hears
    parent.SetActive(false);
    EXPECT_EQ(log, "Dg Dc Dp ");

    log.clear();
    child.SetActive(false);
    child.SetActive(true);  // under an inactive parent: no hooks
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(log, "");

    parent.SetActive(true);
    EXPECT_EQ(log, "Ep Ec Eg ");
    EXPECT_TRUE(grandchild.activeInHierarchy());

    log.clear();
    child.SetActive(false);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, "Dg Dc Dp Ep ");
    EXPECT_FALSE(grandchild.activeInHierarchy());

    // A node made under an inactive parent starts inactive in the hierarchy.
    Node& late = Make("late", &child);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_FALSE(late.activeInHierarchy());
}

TEST_F(SceneActivationTest, HandlersMayChangeTheTreeWhileItIsBeingSwitched) {
    Node& parent = Make("p");
    Node& first = Make("c1", &parent);
    Make("c2", &parent);
    Node& away = engine.scene().CreateNode("away");
    Frames(1);
    parent.SetActive(false);
    // Switching on, the first child adds many siblings and moves itself elsewhere.
    first.GetComponent<Probe>()->onEnable = [&](Probe& p) {
        for (int i = 0; i < 20; ++i) Make("new" + std::to_string(i), &parent);
        p.node().SetParent(&away);
        p.onEnable = nullptr;
    };
    log.clear();
    parent.SetActive(true);
    EXPECT_NE(log.find("Ec2 "), std::string::npos);
    EXPECT_EQ(first.parent(), &away);
    EXPECT_EQ(parent.childCount(), 21);
    for (int i = 0; i < parent.childCount(); ++i)
        EXPECT_TRUE(parent.GetChild(i)->activeInHierarchy());
}
