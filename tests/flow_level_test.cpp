// The level flow on the virtual clock: set-up in both modes, the bonus timer, the result pause
// and the star waves.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/world.h"
#include "engine/ui/build.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/star_level.h"
#include "game/results/level_clear.h"
#include "game/results/main_result.h"
#include "game/results/ui_check.h"
#include "game/screens/extension.h"
#include "game/screens/screen_point.h"
#include "game/screens/setting.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/poolers.h"
#include "tests/flow_fixture.h"

namespace flow_test {
namespace {

using engine::Vec3;

Vec3 At(const engine::Node* n) {
    return n->position();
}

// Compares x and y only, so a difference in depth between a cup and its waiting point goes
// unnoticed.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

// Frame counts in these tests follow from 60 frames a second: a pass pauses for 90 frames and a
// rank C for 60. Callers therefore hand Result 91 or 61, one frame more than the pause, so the
// outcome is already visible when it returns.
struct LevelFlow : FlowFixture {
    Vec3 miniGobPoint() { return At(UI::Ins->screenPoint->miniGobPoint); }
    bool Shown(const engine::Component* c) { return Extension::IsShown(c); }
    /// Scores the working list and runs the result pause.
    void Result(bool pass, int frames) {
        if (pass)
            PourPerfect();
        else
            PourNothing();
        // The counts have to be in the list before this call, because scoring happens at once and
        // the rank is there without another frame. Only the reaction to it waits for the pause.
        gc().CheckResult();
        Frames(frames);
    }
};

TEST_F(LevelFlow, ANormalLevelPlaysPreviewCupZerosCopyOfTheSavedRecipe) {
    Frame();  // the first frame loads the level
    ASSERT_TRUE(gc().listItem);
    // These comparisons are about identity, not content: the controller, the game play and cup 0
    // must hold the very same list, so that a count written through one is seen by the others.
    EXPECT_EQ(gc().listItem, cup(0).listItem);
    EXPECT_EQ(gp().listItem, cup(0).listItem);
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ((*gc().listItem)[i].targetPercent, gm().ListItem()[i].targetPercent);
    ExpectNear(At(&cup(0).node()), miniGobPoint());
    ExpectNear(At(&cup(1).node()), cup(1).StartPos());
    EXPECT_TRUE(gp().IsSpawningBonus());
    EXPECT_EQ(gp().NumberBonus(), 0);
    // The tolerance of 0.02 leaves room for the loading frame itself, which may already have taken
    // 1/60 s, about 0.0167, off the five seconds.
    EXPECT_NEAR(gp().timeSpawnBonus, 5, 0.02f);
    EXPECT_FALSE(gc().isChecking);
}

TEST_F(LevelFlow, ARetryKeepsTheTargetAndAnyOtherLoadRebuildsIt) {
    Frame();
    auto kept = gc().listItem;
    (*kept)[0].currentCount = 77;  // pieces of the preview stay with the list
    // The retry flag works for one load. The first LoadLevel clears it and keeps the list with its
    // 77 pieces; the second finds it cleared and puts a new list with zero counts in its place.
    screens().check->isRetry = true;
    gc().isChecking = true;
    gc().LoadLevel();
    EXPECT_FALSE(screens().check->isRetry);
    EXPECT_FALSE(gc().isChecking);
    EXPECT_EQ(gc().listItem, kept);

    gc().LoadLevel();
    EXPECT_NE(gc().listItem, kept);
    EXPECT_EQ((*gc().listItem)[0].currentCount, 0);
}

TEST_F(LevelFlow, BonusesComeAtFiveAndTenSecondsAndTheSecondIsAKeyOnlyOnOddLevelsWithFewKeys) {
    engine::Scene& s = engine->scene();
    engine::Node& coin = s.CreateNode("CoinBonus", scene->templates);
    coin.AddComponent<PlainPoolItem>();
    engine::Node& key = s.CreateNode("KeyBonus", scene->templates);
    key.AddComponent<PlainPoolItem>();
    gp().coinBonus = &coin;
    gp().keyBonus = &key;
    auto made = [](const engine::Node& t) {
        const auto* c = Poolers::ins->CopiesOf(t);
        return c ? static_cast<int>(c->size()) : 0;
    };
    struct Case {
        int level, keys;
        bool secondIsKey;
    };
    // The second bonus is a key when the level is odd and fewer than three keys are held. Levels 1
    // and 3 with 0 and 2 keys qualify; level 2 fails by being even, and level 5 by already having
    // three keys.
    const Case cases[] = {{1, 0, true}, {3, 2, true}, {2, 0, false}, {5, 3, false}};
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", keys " << c.keys);
        gm().SetLevel(c.level);
        gm().SetNumberKey(c.keys);
        // Both pools are emptied before the timer is armed, so bonuses left from the previous case
        // can't add to this one's counts.
        Poolers::ins->ClearItem(coin);
        Poolers::ins->ClearItem(key);
        // Arming starts the count at zero. 295 frames are 4.92 s, just short of the first bonus; 8
        // more make 5.05 s, and another 300 make 10.05 s, just past the second.
        gp().Bonus();
        Frames(295);
        EXPECT_EQ(Poolers::ins->Count(coin) + Poolers::ins->Count(key), 0);
        Frames(8);  // 5 s
        EXPECT_EQ(Poolers::ins->Count(coin), 1);
        EXPECT_EQ(Poolers::ins->Count(key), 0);
        Frames(300);  // 10 s
        EXPECT_EQ(Poolers::ins->Count(coin), c.secondIsKey ? 1 : 2);
        EXPECT_EQ(Poolers::ins->Count(key), c.secondIsKey ? 1 : 0);
        EXPECT_FALSE(gp().IsSpawningBonus());
        // This counts the copies the pool has created, whereas Count gives those currently out. A
        // bonus that came and went during the next ten seconds would be missed by Count alone.
        const int before = made(coin) + made(key);
        Frames(600);
        EXPECT_EQ(made(coin) + made(key), before);  // no third until re-armed
    }
    // Closing a popup re-arms the timer for two more.
    popup().OnShow(popup().setting);
    popup().OnHide(popup().setting);
    // 603 frames are 10.05 s, enough for both bonuses of the re-armed timer.
    Frames(603);
    EXPECT_EQ(gp().NumberBonus(), 2);
}

TEST_F(LevelFlow, ATapOnABonusPaysItAndTapsOnAnythingElseDoNothing) {
    engine::Scene& s = engine->scene();
    auto pickup = [&](const char* tag, Vec3 at) {
        engine::Node& n = s.CreateNode(tag);
        n.SetTag(tag);
        n.SetPosition(at);
        n.AddComponent<engine::physics::CircleCollider>(
            engine::physics::CircleColliderDef{.radius = 0.5f});
        auto* b = n.AddComponent<BonusItem>();
        b->value = 10;
        b->SetEnabled(false);  // held still for the tap
        return &n;
    };
    engine::Node* bonus = pickup("Bonus", {0, 0, 0});
    engine::Node* other = pickup("Plane", {0, 3, 0});
    engine::Node* covered = pickup("Bonus", {0, -3, 0});
    // An interface panel over the lower bonus takes presses there.
    engine::ui::CreateElement(s, "Panel", scene->uiCanvas,
                              engine::ui::RectDef::At({0.5f, 0}, {0, 384}, {400, 400}))
        .AddComponent<engine::ui::Image>();
    Frames(2);
    const int coins = gm().Coins();
    auto tap = [&](Vec3 world) {
        // One world unit is 192 pixels and screen y grows downwards from the top, so world y 0 is
        // row 960, y 3 is row 384 and y -3 is row 1536. The panel, placed 384 above the bottom of
        // a 1920 pixel screen, sits on that last row.
        const engine::Vec2 px{540, 960 - world.y * 192};
        engine->input().PointerDown(0, px.x, px.y);
        // Press and release each get a frame of their own, so the game sees them as two separate
        // events.
        Frame();
        engine->input().PointerUp(0, px.x, px.y);
        Frame();
    };
    tap({0, 3, 0});
    tap({0, -3, 0});
    tap({1.5f, 1.5f, 0});
    // None of the three taps may pay: the first hits a pickup with another tag, the second a bonus
    // under the panel, the third empty space. The last tap shows that an uncovered bonus does pay
    // its value of 10.
    EXPECT_EQ(gm().Coins(), coins);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(covered->activeSelf());
    tap({0, 0, 0});
    EXPECT_EQ(gm().Coins(), coins + 10);
    EXPECT_FALSE(bonus->activeSelf());
}

TEST_F(LevelFlow, TheStampShowsTheRankAndTheResultWaitsOneSecondOnCAndOneAndAHalfOtherwise) {
    Frame();
    MainResult& stamp = *scene->mainResult;
    PourNothing();
    gc().CheckResult();
    ASSERT_TRUE(gc().rank);
    EXPECT_EQ(gc().rank->type, "C");
    EXPECT_TRUE(stamp.node().activeSelf());
    EXPECT_EQ(stamp.typeTxt->text(), "Rank C");
    EXPECT_EQ(stamp.infoTxt->text(), gc().rank->infoTxt + "!");
    EXPECT_EQ(stamp.typeTxt->color(), stamp.fail);
    // Frames 59 and 61 enclose the one second pause, which ends at frame 60. The check screen must
    // be absent before it and present after it.
    Frames(59);
    EXPECT_FALSE(Shown(screens().check));
    Frames(2);
    EXPECT_TRUE(Shown(screens().check));
    Frames(12);
    EXPECT_FALSE(stamp.node().activeSelf());

    Extension::Hide(screens().check);
    // Loading without the retry flag gives a fresh list, so the perfect pour doesn't build on the
    // failed attempt.
    gc().LoadLevel();
    PourPerfect();
    gc().CheckResult();
    EXPECT_NE(gc().rank->type, "C");
    EXPECT_EQ(stamp.typeTxt->color(), stamp.normal);
    EXPECT_EQ(stamp.typeTxt->text(), "Rank " + gc().rank->type);
    // The same bracket for the longer pause: 1.5 s is 90 frames, tested at 89 and 91.
    Frames(89);
    EXPECT_FALSE(Shown(screens().levelClear));
    Frames(2);
    EXPECT_TRUE(Shown(screens().levelClear));
    EXPECT_FALSE(Shown(screens().check));
}

TEST_F(LevelFlow, StarWavesPlayTheThreePreviewCupsInTurnAndTheThirdPassEndsTheRun) {
    Frame();
    gp().SpawnStarLevel();
    // The waiting places are noted before the run moves any cup, since finished cups are later
    // expected exactly there.
    const Vec3 wait1 = At(&cup(1).node()), wait2 = At(&cup(2).node());
    gc().StartStar();
    gc().LoadLevel();
    // WaveStar counts the waves still to play, so the cup in use is 3 minus it: 3 gives cup 0, 2
    // gives cup 1 and 1 gives cup 2.
    EXPECT_EQ(gc().WaveStar(), 3);
    EXPECT_EQ(gc().listItem, cup(0).listItem);
    ExpectNear(At(&cup(0).node()), miniGobPoint());

    Result(true, 91);  // wave 1 passed: straight on, no result screen
    EXPECT_EQ(gc().WaveStar(), 2);
    EXPECT_EQ(gc().listItem, cup(1).listItem);
    EXPECT_EQ(gp().listItem, cup(1).listItem);
    ExpectNear(At(&cup(1).node()), miniGobPoint());
    // A finished cup goes to the place its successor has just left. After the second wave cups 0
    // and 1 therefore both stand where cup 2 waited.
    ExpectNear(At(&cup(0).node()), wait1);
    EXPECT_FALSE(Shown(screens().levelClear));

    Result(true, 91);
    EXPECT_EQ(gc().WaveStar(), 1);
    EXPECT_EQ(gc().listItem, cup(2).listItem);
    ExpectNear(At(&cup(2).node()), miniGobPoint());
    ExpectNear(At(&cup(0).node()), wait2);
    ExpectNear(At(&cup(1).node()), wait2);

    Result(true, 91);
    EXPECT_TRUE(Shown(screens().starLevel));
    EXPECT_TRUE(gc().doneStar);
    EXPECT_FALSE(gc().isStar);
    EXPECT_FALSE(Shown(screens().levelClear));
}

TEST_F(LevelFlow, FailingAStarWaveShowsTheCheckScreenAndKeysPEndTheRunAfterThisWave) {
    Frame();
    gp().SpawnStarLevel();
    gc().StartStar();
    gc().LoadLevel();
    Result(true, 91);
    // An empty drink ranks C, so 61 frames suffice here where the pass before needed 91.
    Result(false, 61);
    EXPECT_TRUE(Shown(screens().check));
    EXPECT_TRUE(gc().isStar);
    // The failed wave is not used up: two waves remain and the star run stays on, which lets it
    // continue from the check screen.
    EXPECT_EQ(gc().WaveStar(), 2);
    EXPECT_FALSE(gc().doneStar);

    Extension::Hide(screens().check);
    gc().StartStar();
    gc().LoadLevel();
    // P is a tester key, available because the fixture's config turns debug on. It drops the
    // remaining waves to 1, so the next pass is treated as the last.
    engine->input().KeyDown("P");
    Frame();
    engine->input().KeyUp("P");
    EXPECT_EQ(gc().WaveStar(), 1);
    Result(true, 91);
    EXPECT_TRUE(Shown(screens().starLevel));
    EXPECT_TRUE(gc().doneStar);
}

}  // namespace
}  // namespace flow_test
