/*
 * Checks the pool that hands out copies of a template: which copy is reused, which are protected
 * by their parent, what is counted, what each clearing call switches off, and how a timed piece
 * expires. A copy is in use while it is active in the scene and free once it or a parent is
 * switched off. The tests therefore steer reuse by switching nodes off or moving pieces under
 * another parent.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/simulation/poolers.h"
#include "game/simulation/time_exist.h"

using namespace engine;

namespace {

// Both preview cups have a child named "Spawn", but only the first is the level's container. That
// lets a test tell a check on the container apart from a check on the parent's name.
struct PoolFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        return c;
    }
    Engine engine{Config()};
    Poolers* pool = nullptr;
    Node* templates = nullptr;
    Node* piece = nullptr;
    Node* levelSpawn = nullptr;
    Node* otherSpawn = nullptr;
    Node* cup = nullptr;

    void SetUp() override {
        Scene& s = engine.scene();
        pool = s.CreateNode("Poolers").AddComponent<Poolers>();
        templates = &s.CreateNode("Templates");
        // The parent of the templates is off, so a template is never active in the scene; a usable
        // copy has to live outside it.
        templates->SetActive(false);
        piece = &s.CreateNode("Pearl", templates);
        piece->AddComponent<PlainPoolItem>();
        Node& mini = s.CreateNode("MiniGob");
        levelSpawn = &s.CreateNode("Spawn", &mini);
        Node& mini2 = s.CreateNode("MiniGob2");
        otherSpawn = &s.CreateNode("Spawn", &mini2);
        cup = &s.CreateNode("Cup");
        // Tells the pool which node is the level's preview. Count and ClearPools leave out the
        // pieces under it.
        pool->levelPreviewContainer = [this] { return levelSpawn; };
        engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(PoolFixture, ReusesTheFirstFreeCopyAndOnlyGrowsWhenAllAreInUse) {
    PoolItem* a = pool->GetObject(*piece, Vec3{0, 0}, 0);
    PoolItem* b = pool->GetObject(*piece, Vec3{1, 0}, 0);
    ASSERT_NE(a, b);
    EXPECT_EQ(pool->CopiesOf(*piece)->size(), 2u);
    EXPECT_TRUE(a->m_Obj->activeInHierarchy());
    EXPECT_NE(a->m_Obj, piece);  // the copy, never the template

    // The second copy is freed first, so getting the first one back shows that creation order
    // decides, not the order of release.
    b->m_Obj->SetActive(false);
    a->m_Obj->SetActive(false);
    PoolItem* again = pool->GetObject(*piece, Vec3{2, 3}, 45);
    EXPECT_EQ(again, a);  // first free in creation order
    EXPECT_FLOAT_EQ(again->m_Obj->position().y, 3);
    EXPECT_FLOAT_EQ(again->m_Obj->rotation(), 45);
    EXPECT_EQ(pool->CopiesOf(*piece)->size(), 2u);
}

TEST_F(PoolFixture, PreviewPiecesAreProtectedByEachOverloadsOwnTest) {
    // A piece in the level's preview cup and one in another (hidden) preview cup.
    PoolItem* inLevel = pool->GetObject(*piece, Vec3{}, 0, levelSpawn);
    PoolItem* inOther = pool->GetObject(*piece, Vec3{}, 0, otherSpawn);
    otherSpawn->parent()->SetActive(false);  // its cup hidden: the piece is off in the scene
    // Both pieces keep their own flag on but are now inactive through their parents, so both are
    // free and only the parent tests can protect them.
    levelSpawn->parent()->SetActive(false);

    // Three-argument form skips only the level's container: it may take the other cup's piece.
    PoolItem* spawned = pool->GetObject(*piece, Vec3{}, 0);
    EXPECT_NE(spawned, inLevel);
    EXPECT_EQ(spawned, inOther);

    // Four-argument form skips any parent named "Spawn".
    inOther->m_Obj->SetParent(otherSpawn);
    PoolItem* forPreview = pool->GetObject(*piece, Vec3{}, 0, otherSpawn);
    // Both existing copies are free yet sit under a "Spawn" node, so the pool has to make a third.
    EXPECT_NE(forPreview, inLevel);
    EXPECT_NE(forPreview, inOther);

    // One-argument form applies no such test.
    EXPECT_EQ(pool->GetObject(*piece), inLevel);
}

TEST_F(PoolFixture, CountUsesTheOwnFlagAndSkipsTheLevelPreview) {
    EXPECT_EQ(pool->Count(*piece), 0);  // never requested
    PoolItem* inCup = pool->GetObject(*piece, Vec3{}, 0);
    inCup->m_Obj->SetParent(cup);
    PoolItem* off = pool->GetObject(*piece, Vec3{}, 0);
    // Three copies now exist: one in the cup, one about to be switched off and one in the level's
    // preview. Just the first counts.
    pool->GetObject(*piece, Vec3{}, 0, levelSpawn);
    off->m_Obj->SetActive(false);
    EXPECT_EQ(pool->Count(*piece), 1);
    cup->SetActive(false);  // own flag still on under a hidden parent: still counted
    EXPECT_EQ(pool->Count(*piece), 1);
}

TEST_F(PoolFixture, ClearPoolsSparesUnparentedAndPreviewCopiesClearItemSparesNothing) {
    PoolItem* loose = pool->GetObject(*piece, Vec3{}, 0);
    PoolItem* inCup = pool->GetObject(*piece, Vec3{}, 0);
    // The parent is what makes the difference here: this copy is cleared below, while the loose
    // one without a parent is spared.
    inCup->m_Obj->SetParent(cup);
    PoolItem* preview = pool->GetObject(*piece, Vec3{}, 0, levelSpawn);

    pool->ClearPools();
    EXPECT_TRUE(loose->m_Obj->activeSelf());
    EXPECT_FALSE(inCup->m_Obj->activeSelf());
    EXPECT_TRUE(preview->m_Obj->activeSelf());

    pool->ClearItem(*piece);
    EXPECT_FALSE(loose->m_Obj->activeSelf());
    EXPECT_FALSE(preview->m_Obj->activeSelf());
}

TEST_F(PoolFixture, TimeExistCountsFromItsLatestSwitchOn) {
    Node& coin = engine.scene().CreateNode("Coin", templates);
    // Set on the template, so the copies take the 0.5 s from it.
    coin.AddComponent<TimeExist>()->timeExist = 0.5f;
    PoolItem* c = pool->GetObject(coin, Vec3{}, 0);
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0f / 60);  // 0.33 s
    c->m_Obj->SetActive(false);
    // Handing the same copy out again switches it on and restarts its wait from zero.
    EXPECT_EQ(pool->GetObject(coin, Vec3{}, 0), c);
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0f / 60);
    // 40 frames, or 0.67 s, have passed since the first switch-on but just 0.33 s since the
    // second, so the old wait would have ended by now.
    EXPECT_TRUE(c->m_Obj->activeSelf()) << "the first wait must have been dropped";
    // 20 + 11 = 31 frames are 0.517 s since the second switch-on, just past the 0.5 s.
    for (int i = 0; i < 11; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(c->m_Obj->activeSelf());
}
