/*
 * Checks how bonus pickups drift, bob, pay out and go back to the pool. SetUp hangs a coin and a
 * key template under the switched-off templates node and builds a holder with three slots; the
 * tests then spawn copies through the pool, run frames and compare positions, saved counts and lit
 * slots. PlayFixture::SetUp has to run first, because it makes the engine, the pool and the
 * progress store used here.
 */
#include <cmath>

#include "engine/ui/image.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/key_holder.h"
#include "play_fixture.h"

using namespace engine;

namespace {

struct BonusPickups : PlayFixture {
    Node* coin = nullptr;
    Node* keyBonus = nullptr;
    Node* flyingKey = nullptr;
    KeyHolder* holder = nullptr;

    Node* Template(const char* name, TypeBonus type) {
        Node& n = engine->scene().CreateNode(name, templates);
        n.SetTag("Bonus");
        auto* b = n.AddComponent<BonusItem>();
        b->type = type;
        b->value = 25;
        // Read when the template is built, so SetUp has to create flyingKey before it calls
        // Template; otherwise the pickups would carry a null key.
        b->key = flyingKey;
        n.AddComponent<physics::CircleCollider>(
            physics::CircleColliderDef{.radius = 0.37f, .isTrigger = true});
        return &n;
    }
    void SetUp() override {
        PlayFixture::SetUp();
        Scene& s = engine->scene();
        flyingKey = &s.CreateNode("FlyingKey", templates);
        flyingKey->AddComponent<PlainPoolItem>();
        coin = Template("CoinBonus", TypeBonus::coin);
        keyBonus = Template("KeyBonus", TypeBonus::key);
        Node& keys = s.CreateNode("Keys");
        keys.SetPosition({2, 4, 0});
        for (int i = 0; i < 3; ++i) {
            Node& slot = s.CreateNode("Slot", &keys);
            // The slots stand at x = 1.5, 2.0 and 2.5; the key test expects its key to land on the
            // third.
            slot.SetPosition({1.5f + 0.5f * i, 4, 0});
            slot.AddComponent<ui::Image>();
        }
        holder = keys.AddComponent<KeyHolder>();
        holder->Add();
        Frames(1);
    }
    BonusItem& Spawn(const Node& tmpl) {
        PoolItem* item = pool->GetObject(tmpl, Vec3{-5, 2, 0}, 0);
        auto* b = item->node().GetComponent<BonusItem>();
        // Set on each copy, since the holder is built after the templates.
        b->keyHolder = holder;
        return *b;
    }
};

}  // namespace

TEST_F(BonusPickups, APickupDriftsRightBobsOnTheGameClockAndLeavesNineUnitsOut) {
    BonusItem& a = Spawn(*coin);
    Seconds(3);
    BonusItem& b = Spawn(*coin);
    ASSERT_NE(&a, &b);
    Seconds(1);
    // Drift is 0.5 units a second from x = -5: after 4 s the first is at -3, and the second, 1 s
    // old, at -4.5.
    EXPECT_NEAR(a.node().position().x, -5 + 0.5f * 4, 0.05f);
    EXPECT_NEAR(b.node().position().x, -5 + 0.5f * 1, 0.05f);
    const double t = engine->time().time;
    EXPECT_NEAR(a.node().position().y, 2 + 0.5f * std::sin(t), 1e-4);
    EXPECT_FLOAT_EQ(a.node().position().y, b.node().position().y);  // in step

    // Nine units of drift (plus the bob) takes a little under 18 s.
    Seconds(13);
    // At 17 s the first pickup has drifted 8.5 units and is still out; at 18.5 s it would be at
    // 9.25, past the limit. The second is then 15.5 s old, at 7.75, and has to stay.
    EXPECT_TRUE(a.node().activeSelf());
    Seconds(1.5f);
    EXPECT_FALSE(a.node().activeSelf());
    EXPECT_TRUE(b.node().activeSelf());

    // The pool hands the same pickup out again, from the same start.
    BonusItem& again = Spawn(*coin);
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again._startPos, (Vec3{-5, 2, 0}));
    Frames(1);
    EXPECT_NEAR(again.node().position().x, -5, 0.02f);
}

TEST_F(BonusPickups, ACoinPaysAtOnceAndAKeyIsSavedAtOnceButShownWhenItLands) {
    gm->SetCoins(100);
    Spawn(*coin).Reward();
    EXPECT_EQ(gm->Coins(), 125);

    gm->SetNumberKey(2);
    holder->OnChangeKey();
    EXPECT_EQ(holder->LitCount(), 2);
    BonusItem& key = Spawn(*keyBonus);
    Frames(1);
    key.Reward();
    EXPECT_EQ(gm->NumberKey(), 3);
    EXPECT_FALSE(key.node().activeSelf());
    ASSERT_EQ(Copies(*flyingKey), 1);
    Node& flying = (*pool->CopiesOf(*flyingKey))[0]->node();
    Seconds(0.75f);
    // The saved count is already 3 while the holder still shows 2; the third slot lights between
    // 0.75 s and 0.85 s after the reward.
    EXPECT_EQ(holder->LitCount(), 2);
    EXPECT_TRUE(flying.activeSelf());
    Seconds(0.1f);
    EXPECT_EQ(holder->LitCount(), 3);
    EXPECT_FALSE(flying.activeSelf());
    // It landed on the slot it lit.
    EXPECT_NEAR(flying.position().x, 2.5f, 1e-3);
    EXPECT_NEAR(flying.position().y, 4, 1e-3);
}
