/*
 * Checks the preview cup that shows a target recipe: how many pieces it shows, their scale and
 * start, the liquid's tint, and how pooled copies are reused. The fixture builds a small scene by
 * hand, with a pool, one template per kind of piece and a cup with its children, and points the
 * game's global instances at its own members. Tests then call Show with a recipe and count the
 * active copies under the cup's Spawn node. The tests of the counting and copying helpers need no
 * scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_helper.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/poolers.h"

using namespace engine;

namespace {

/// A preview cup at (-2, 3) with its child layout, the pool, and one preview template per slot
/// (pieces, then the three companion marks).
struct MiniGobFixture : ::testing::Test {
    // Static, so that the engine member's initialiser below can call it while the fixture is still
    // being built.
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        return c;
    }
    Engine engine{Config()};
    GameController controller;
    GamePlay play;
    Fluxel::Fluxel_Spawner spawner;
    // These two point at components on nodes in the engine's scene, so they are usable only after
    // SetUp and while engine lives.
    Poolers* pool = nullptr;
    MiniGob* mini = nullptr;

    void SetUp() override {
        // The game code finds its controller and liquid colours through these globals, so they are
        // set before any component is created.
        GameController::Ins = &controller;
        controller.gamePlay = &play;
        controller.SCALE_SIZE_SCREEN = {0.9f, 0.9f, 0.9f};
        Fluxel::Fluxel_Spawner::instance = &spawner;
        spawner.redColor = Color::FromHex("#E8413C");
        spawner.yellowColor = Color::FromHex("#F7C531");
        spawner.blueColor = Color::FromHex("#3A7BE0");

        Scene& s = engine.scene();
        pool = s.CreateNode("Poolers").AddComponent<Poolers>();
        Node& templates = s.CreateNode("Templates");
        // The templates sit under a switched-off parent, so they take no part in the scene
        // themselves; only their copies do.
        templates.SetActive(false);
        // Template bodies are kinematic. A copy found dynamic in a test was therefore switched by
        // the preview itself.
        auto piece = [&](const char* name) {
            Node& n = s.CreateNode(name, &templates);
            n.SetTag("MiniGob");
            n.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
            n.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{.radius = 0.2f});
            n.AddComponent<PlainPoolItem>();
            return &n;
        };
        // The order is the slot order: slot 3 uses entry 0 and slot 8 entry 5. A pearl recipe at
        // slot 5 thus shows "Pink".
        for (const char* n : {"White", "Black", "Pink", "Red", "Brown", "Green"})
            play.listSeedPre.push_back(piece(n));
        // Slots 9 to 12 in order, so slot 11 is "Caramel".
        for (const char* n : {"Ice", "Cheese", "Caramel", "Pudding"})
            play.listToppingPre.push_back(piece(n));
        // Ice has no companion mark, so this list is one entry shorter and caramel is entry 1 here
        // but entry 2 above.
        for (const char* n : {"CheeseS", "CaramelS", "PuddingS"})
            play.listToppingSPre.push_back(piece(n));

        // The order of the children matters, as Spawn is fetched below as child 1. The cup is
        // placed before its component is added, because ResetPos must later return to this
        // position.
        Node& cup = s.CreateNode("MiniGob0");
        cup.SetPosition({-2, 3, 0});
        s.CreateNode("Glass", &cup);
        s.CreateNode("Spawn", &cup).SetLocalPosition({0, 1, 0});
        s.CreateNode("MiniWater", &cup).AddComponent<render::Sprite>();
        mini = cup.AddComponent<MiniGob>();
        play.Spawn = cup.GetChild(1);
        // A callback, so the pool gets whatever play.Spawn holds at the time it asks.
        pool->levelPreviewContainer = [this] { return play.Spawn; };
        // One frame runs before the test body, so the components have had their first update when
        // Show is called.
        engine.RunFrame(1.0f / 60);
    }
    void TearDown() override {
        // The globals outlive the fixture. Clearing them keeps the next test from reaching members
        // that no longer exist.
        GameController::Ins = nullptr;
        Fluxel::Fluxel_Spawner::instance = nullptr;
    }

    // Slots count from 0 here, although item ids count from 1. The percents are taken as given,
    // with no check that they add up to 100.
    static std::vector<Item> Recipe(std::initializer_list<std::pair<int, int>> slots) {
        std::vector<Item> list = NewItemList();
        for (auto [slot, percent] : slots) {
            list[static_cast<size_t>(slot)].targetPercent = percent;
            list[static_cast<size_t>(slot)].isUsed = true;
        }
        return list;
    }

    /// Switched-on copies of a template under the preview's Spawn.
    int Shown(const Node* original, float* scale = nullptr) {
        int n = 0;
        // A template that was never copied may have no list at all, which counts as 0.
        if (const auto* copies = pool->CopiesOf(*original))
            for (PoolItem* c : *copies)
                if (c->m_Obj->activeSelf() && c->m_Obj->parent() == mini->SpawnNode()) {
                    ++n;
                    // Holds the scale of the last copy counted. With nothing shown the caller's
                    // value stays as it was.
                    if (scale) *scale = c->m_Obj->localScale().x;
                }
        return n;
    }
};

}  // namespace

TEST(MiniGobCounts, PiecesShownForATargetPercentFollowTheMaxima) {
    // Target percent → pearls (120), jellies (85), ice (45), cheese/caramel/pudding (100).
    const std::array<std::array<int, 5>, 6> table{{
        {1, 1, 0, 0, 1},
        {5, 6, 4, 2, 5},
        {10, 12, 8, 4, 10},
        {15, 18, 12, 6, 15},
        {20, 24, 17, 9, 20},
        {0, 0, 0, 0, 0},
    }};
    // The count is the percentage of the maximum, cut to a whole number: 5 percent of 85 is 4.25
    // and gives 4, and 1 percent of 85 is 0.85 and gives none.
    for (const auto& row : table) {
        EXPECT_EQ(MiniGob::PieceCount(120, row[0]), row[1]) << row[0];
        EXPECT_EQ(MiniGob::PieceCount(85, row[0]), row[2]) << row[0];
        EXPECT_EQ(MiniGob::PieceCount(45, row[0]), row[3]) << row[0];
        EXPECT_EQ(MiniGob::PieceCount(100, row[0]), row[4]) << row[0];
    }
}

// The source slot is a Jelly, yet the copy is expected to hold Water. The address check proves the
// copy has storage of its own.
TEST(MiniGobCounts, CloneListCopiesEveryFieldButTheMeasurementKind) {
    std::vector<Item> list = NewItemList();
    list[4] = Item{5, TypePlay::Jelly, 7, 30, 2, 20, true, false, true};
    const std::vector<Item> copy = MiniGob::CloneList(list);
    ASSERT_EQ(copy.size(), list.size());
    Item expected = list[4];
    expected.type = TypePlay::Water;
    EXPECT_EQ(copy[4], expected);
    EXPECT_NE(&copy[4], &list[4]);
}

TEST_F(MiniGobFixture, ShowsTheTargetMixAndItsPiecesAtTheirScales) {
    mini->Show(Recipe({{0, 30}, {2, 50}, {5, 20}}));  // red, blue, pink pearls
    // Only the liquids tint the water. Red 30 and blue 50 enter with the same factor of 75, and
    // the 20 percent of pearls has no part in it.
    const Color expected = spawner.GetColorMix(75 * 30, 0, 75 * 50);
    const Color shown = mini->MiniWaterPicture()->tint();
    EXPECT_NEAR(shown.r, expected.r, 1e-6f);
    EXPECT_NEAR(shown.b, expected.b, 1e-6f);
    float scale = 0;
    // 20 percent of 120 pearls is 24.
    EXPECT_EQ(Shown(play.listSeedPre[2], &scale), 24);
    EXPECT_FLOAT_EQ(scale, MiniGob::kPearlScale);
    EXPECT_EQ(mini->ShownPieces(), 24);
    EXPECT_EQ((*mini->listItem)[5].targetPercent, 20);

    // Pieces drop in: their bodies are dynamic and they start just under Spawn.
    const PoolItem* first = pool->CopiesOf(*play.listSeedPre[2])->front();
    EXPECT_EQ(first->m_Obj->GetComponent<physics::Body>()->type(), physics::BodyType::Dynamic);
    // No frame has run since Show, so the piece is still at its starting place: 0.2 below Spawn
    // and at most 0.1 to either side.
    const Vec3 at = first->m_Obj->position(), spawn = mini->SpawnNode()->position();
    EXPECT_NEAR(at.y, spawn.y - 0.2f, 1e-4f);
    EXPECT_NEAR(at.x, spawn.x, 0.1f + 1e-4f);
}

// 10 percent of 45 ice is 4.5, cut to 4, and 10 percent of 100 caramels is 10. Each caramel brings
// a mark; the cheese marks stay unused.
TEST_F(MiniGobFixture, ToppingsComeWithTheirMarksExceptIce) {
    mini->Show(Recipe({{1, 80}, {9, 10}, {11, 10}}));  // yellow, ice, caramel
    float scale = 0;
    EXPECT_EQ(Shown(play.listToppingPre[0], &scale), 4);
    EXPECT_FLOAT_EQ(scale, MiniGob::kIceScale);
    EXPECT_EQ(Shown(play.listToppingPre[2], &scale), 10);
    EXPECT_FLOAT_EQ(scale, MiniGob::kToppingScale);
    EXPECT_EQ(Shown(play.listToppingSPre[1], &scale), 10);
    EXPECT_FLOAT_EQ(scale, MiniGob::kCompanionScale);
    EXPECT_EQ(Shown(play.listToppingSPre[0]), 0);

    // Toppings float: still, in rows just under the liquid's top, not dropped to the bottom.
    const engine::Affine toWorld = mini->node().worldMatrix();
    // surfaceY and toppingPitch are in the cup's own space, so they go through its matrix before
    // being compared with world positions. The 4 + 10 pieces must fit within four rows of the
    // surface.
    const float top = toWorld.Apply({0, mini->surfaceY}).y;
    const float rows = toWorld.Apply({0, mini->surfaceY - 4 * mini->toppingPitch}).y;  // 14 pieces
    for (int kind : {0, 2})
        for (const PoolItem* piece : *pool->CopiesOf(*play.listToppingPre[kind])) {
            // The pool may also hold switched-off copies, whose bodies and positions say nothing
            // about this recipe.
            if (!piece->m_Obj->activeSelf()) continue;
            EXPECT_EQ(piece->m_Obj->GetComponent<physics::Body>()->type(),
                      physics::BodyType::Kinematic);
            EXPECT_LT(piece->m_Obj->position().y, top);
            EXPECT_GT(piece->m_Obj->position().y, rows);
        }
}

TEST_F(MiniGobFixture, ShowingAgainReplacesThePiecesAndReusesTheirCopies) {
    mini->Show(Recipe({{0, 80}, {7, 20}}));  // red, brown jelly
    // 20 percent of 85 jellies is 17. If the second Show made new copies, the list below would
    // hold 34.
    EXPECT_EQ(Shown(play.listSeedPre[4]), 17);
    mini->Show(Recipe({{0, 80}, {7, 20}}));
    EXPECT_EQ(Shown(play.listSeedPre[4]), 17);
    EXPECT_EQ(mini->ShownPieces(), 17);
    EXPECT_EQ(pool->CopiesOf(*play.listSeedPre[4])->size(), 17u);  // no fresh set per target

    mini->Show(Recipe({{2, 80}, {3, 20}}));  // blue, white pearls
    EXPECT_EQ(Shown(play.listSeedPre[4]), 0);
    EXPECT_EQ(Shown(play.listSeedPre[0]), 24);
    // The preview's pieces are not counted as drink, and the level's clear leaves them.
    EXPECT_EQ(pool->Count(*play.listSeedPre[0]), 0);
    // ClearPools empties the drink between levels, so the preview's copies have to be told apart
    // from poured ones.
    pool->ClearPools();
    EXPECT_EQ(Shown(play.listSeedPre[0]), 24);
}

// The cup is moved and rescaled first, so the reset has something to undo. The expected scale is
// 0.3 times the screen scale of 0.9 from SetUp, or 0.27.
TEST_F(MiniGobFixture, ResetPosReturnsToTheStartAtThePreviewScale) {
    mini->node().SetPosition({4, -1, 0});
    mini->node().SetLocalScale({1, 1, 1});
    mini->ResetPos();
    EXPECT_EQ(mini->node().position(), (Vec3{-2, 3, 0}));
    EXPECT_FLOAT_EQ(mini->node().localScale().x, 0.3f * 0.9f);
    EXPECT_FLOAT_EQ(mini->node().localScale().z, 0.3f * 0.9f);
}

// The grandchild keeps its own flag, so it shows again as soon as A is switched back on.
TEST(GameHelperTest, HideAllChildsSwitchesOffOnlyTheDirectChildren) {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    Engine engine(c);
    Scene& s = engine.scene();
    Node& parent = s.CreateNode("P");
    Node& a = s.CreateNode("A", &parent);
    Node& b = s.CreateNode("B", &parent);
    Node& grandchild = s.CreateNode("C", &a);
    GameHelper::HideAllChilds(parent);
    EXPECT_TRUE(parent.activeSelf());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(grandchild.activeSelf());
}
