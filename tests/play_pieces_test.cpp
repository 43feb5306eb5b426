/*
 * Drives the seed and topping spawners over a pool of piece templates and checks how many copies
 * are active, counted or frozen after a stretch of simulated frames. In a typical test
 * controller.isPumping goes on, Spawn starts a drop, frames run, Break ends it, and the pool is
 * read through Active and Copies. The flag has to be on before Spawn, since with it off nothing
 * drops. Other tests start from a key press or take a piece straight from the pool.
 */
#include "engine/input/input.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"
#include "play_fixture.h"

using namespace engine;

namespace {

struct PieceDrops : PlayFixture {
    Seed* seed = nullptr;
    Topping* topping = nullptr;

    void SetUp() override {
        // Has to come first: the scene fetched next belongs to the engine that the base fixture
        // holds.
        PlayFixture::SetUp();
        Scene& s = engine->scene();
        seed = s.CreateNode("SeedSpawner").AddComponent<Seed>();
        seed->WhiteRond = PieceTemplate<SeedItem>("WhiteRond");
        seed->BlackRond = PieceTemplate<SeedItem>("BlackRond");
        seed->initSpeed = {0.5f, -1.5f};
        topping = s.CreateNode("ToppingSpawner").AddComponent<Topping>();
        topping->Ice = PieceTemplate<ToppingItem>("Ice");
        topping->Cheese = PieceTemplate<ToppingItem>("Cheese");
        topping->CheeseS = PieceTemplate<ToppingItem>("CheeseS", 0.06f);
        topping->initSpeed = {0.5f, -1.5f};
        // One frame passes before a test acts, so a press never lands on spawners that have not
        // yet been through a frame.
        Frames(1);
    }
};

}  // namespace

// The expected counts are one piece for the press plus one per interval. With 0.05 s, 60 frames
// are 1 s, so 20 + 1 = 21. With 0 s each of the 30 frames gives one, so 30 + 1 = 31. With 0.2 s, 5
// + 1 = 6.
TEST_F(PieceDrops, ADropGivesItsFirstPieceAtOnceThenOnePerIntervalAndNeverTwoInAFrame) {
    struct Case {
        float delay;
        int frames;
        int expected;  // pieces after `frames` frames, the press included
    };
    // 0.05 s is three frames of 1/60 s; a delay shorter than a frame still gives one per frame.
    for (const Case c : {Case{0.05f, 60, 21}, Case{0.0f, 30, 31}, Case{0.2f, 60, 6}}) {
        SCOPED_TRACE(c.delay);
        // Switches off the pieces of the previous case so that Active starts from zero. The copies
        // themselves stay in the pool, which is why their number is noted on the next line.
        pool->ClearItem(*seed->WhiteRond);
        const int before = Copies(*seed->WhiteRond);
        seed->DelayBetweenParticles = c.delay;
        controller.isPumping = true;
        seed->Spawn(seed->WhiteRond);
        EXPECT_EQ(Active(*seed->WhiteRond), 1) << "the first piece comes in the press's frame";
        // Starts at the press's own piece, so the first pass of the loop already checks that one
        // frame adds no more than one.
        int last = 1;
        for (int f = 0; f < c.frames; ++f) {
            Frames(1);
            const int now = Active(*seed->WhiteRond);
            EXPECT_LE(now - last, 1) << "frame " << f;
            last = now;
        }
        // One piece of slack, because summed frame times can put an interval's end a frame early
        // or late.
        EXPECT_NEAR(last, c.expected, 1);
        // Break and the cleared flag are followed by a frame, so no drop is still running when the
        // next case clears the pool.
        seed->Break();
        controller.isPumping = false;
        Frames(1);
        EXPECT_GE(Copies(*seed->WhiteRond), before);
    }
}

TEST_F(PieceDrops, ASecondSpawnReplacesTheRunningDrop) {
    controller.isPumping = true;
    seed->Spawn(seed->WhiteRond);
    seed->Spawn(seed->BlackRond);
    Seconds(0.5f);
    // The first Spawn gives its piece at once, before the second takes over in the same frame; a
    // drop still running would have added about ten more.
    EXPECT_EQ(Active(*seed->WhiteRond), 1);  // only the first press's piece
    // 0.5 s at one piece per 0.05 s is 10, plus the piece of the press.
    EXPECT_NEAR(Active(*seed->BlackRond), 11, 1);
}

TEST_F(PieceDrops, BreakEndsTheDropEvenWhilePumpingAndAClearFlagDropsNothing) {
    controller.isPumping = true;
    seed->Spawn(seed->WhiteRond);
    Seconds(0.2f);
    const int dropped = Active(*seed->WhiteRond);
    // The flag stays on here, so Break alone has to end the drop.
    seed->Break();
    Seconds(0.5f);
    EXPECT_EQ(Active(*seed->WhiteRond), dropped);

    controller.isPumping = false;
    seed->Spawn(seed->BlackRond);
    Seconds(0.2f);
    // Copies rather than Active: this template was not requested before in the test, so zero means
    // that not even the press's first piece was made.
    EXPECT_EQ(Copies(*seed->BlackRond), 0);
}

TEST_F(PieceDrops, CheeseComesWithAnUncountedCompanionAndIceComesAlone) {
    controller.isPumping = true;
    // Both velocities are read straight after this call with no frame in between; index 0 is the
    // first copy made of each template.
    topping->Spawn(topping->Cheese);
    // The counted piece starts with initSpeed; the companion with none.
    EXPECT_FLOAT_EQ(PieceBody(*(*pool->CopiesOf(*topping->Cheese))[0])->velocity().x, 0.5f);
    EXPECT_FLOAT_EQ(PieceBody(*(*pool->CopiesOf(*topping->CheeseS))[0])->velocity().x, 0.0f);
    Seconds(0.25f);
    topping->Break();
    Frames(1);
    const int cheese = Active(*topping->Cheese);
    // 0.25 s allows about 5 pieces after the first, so 5 in all leaves room for one that is late.
    EXPECT_GE(cheese, 5);
    EXPECT_EQ(Active(*topping->CheeseS), cheese);

    topping->Spawn(topping->Ice);
    Seconds(0.25f);
    topping->Break();
    const int ice = Active(*topping->Ice);
    EXPECT_GE(ice, 5);
    // Unchanged since the cheese drop, so ice brought no companion with it.
    EXPECT_EQ(Active(*topping->CheeseS), cheese);

    topping->GetNumberTopping();
    EXPECT_EQ(Slot(9), ice);
    // The companions are left out: with 6 cheese pieces and 6 companions the slot reads 6, not 12.
    EXPECT_EQ(Slot(10), cheese);
    EXPECT_EQ(Slot(11), 0);  // no caramel template: counted as none
    EXPECT_EQ(Slot(12), 0);
}

TEST_F(PieceDrops, PiecesOnThePlaneLeaveTheCountWhileFallingOnesStayIn) {
    Slab(kPlaneTag, {0, -2}, {6, 0.4f});
    controller.isPumping = true;
    seed->Spawn(seed->WhiteRond);
    Seconds(0.3f);
    seed->Break();
    Seconds(2);
    // Guards the zero below: pieces did drop, so an empty slot means they left the count, not that
    // none ever fell.
    EXPECT_GT(Copies(*seed->WhiteRond), 0);
    seed->GetNumSeed();
    EXPECT_EQ(Slot(3), 0);

    // Nothing under these: still falling at the scan, still counted.
    seed->node().SetPosition({10, 0, 0});
    seed->Spawn(seed->BlackRond);
    // Pieces are due at 0, 0.05 and 0.10 s, so about three are in the air; the check asks for at
    // least two.
    Seconds(0.12f);
    seed->Break();
    seed->GetNumSeed();
    EXPECT_EQ(Slot(4), Active(*seed->BlackRond));
    EXPECT_GE(Slot(4), 2);
    EXPECT_EQ(Slot(3), 0);
}

TEST_F(PieceDrops, LiquidMovesASeedToItsLayerAndAReusedSeedStartsOnLayerZero) {
    Slab(kLiquidTag, {0, -1}, {6, 0.4f});
    controller.isPumping = true;
    seed->Spawn(seed->WhiteRond);
    // One frame is shorter than the drop interval, so Break leaves just the press's piece and
    // index 0 below is that one.
    Frames(1);
    seed->Break();
    Seconds(1);
    PoolItem* piece = (*pool->CopiesOf(*seed->WhiteRond))[0];
    EXPECT_EQ(piece->node().layer(), SeedItem::kLiquidLayer);

    // Switching the copy off frees it for reuse, while it still carries the liquid layer. The
    // spawner then moves away from the slab, so no new touch can set the layer again.
    piece->node().SetActive(false);
    seed->node().SetPosition({10, 0, 0});
    seed->Spawn(seed->WhiteRond);
    EXPECT_EQ((*pool->CopiesOf(*seed->WhiteRond))[0], piece);  // reused
    EXPECT_EQ(piece->node().layer(), 0);
}

TEST_F(PieceDrops, APreviewPieceFreezesTwoSecondsAfterItTouchesLiquid) {
    Slab(kLiquidTag, {0, -0.3f}, {6, 0.4f});
    Node* seedTmpl = PieceTemplate<SeedItem>("MiniPearl");
    Node* toppingTmpl = PieceTemplate<MiniToppingItem>("MiniIce");
    // The tag goes on the templates before GetObject copies them.
    seedTmpl->SetTag(kPreviewTag);
    toppingTmpl->SetTag(kPreviewTag);
    PoolItem* a = pool->GetObject(*seedTmpl, Vec3{-1, 0, 0}, 0);
    PoolItem* b = pool->GetObject(*toppingTmpl, Vec3{1, 0, 0}, 0);
    Seconds(0.3f);  // landed
    // Now 1.9 s have passed since the pieces appeared. A touch somewhere in the first 0.3 s means
    // freezing between 2.0 and 2.3 s, so both must still be dynamic here and static at 2.4 s.
    Seconds(1.6f);
    EXPECT_EQ(PieceBody(*a)->type(), physics::BodyType::Dynamic);
    EXPECT_EQ(PieceBody(*b)->type(), physics::BodyType::Dynamic);
    Seconds(0.5f);
    EXPECT_EQ(PieceBody(*a)->type(), physics::BodyType::Static);
    EXPECT_EQ(PieceBody(*b)->type(), physics::BodyType::Static);
}

TEST_F(PieceDrops, ToppingKeysHoldThePumpButSeedKeysOnlyPourWhileItIsHeld) {
    auto& input = engine->input();
    input.KeyDown("S");
    Frames(1);
    EXPECT_TRUE(controller.isPumping);
    Seconds(0.2f);
    input.KeyUp("S");
    Frames(1);
    EXPECT_FALSE(controller.isPumping);
    const int cheese = Active(*topping->Cheese);
    // The 0.2 s hold gives one piece at the press and about four more; the check allows for one
    // fewer.
    EXPECT_GE(cheese, 4);
    Seconds(0.3f);
    EXPECT_EQ(Active(*topping->Cheese), cheese);

    // S was released above and the pump flag is off, so Z has nothing to pour under.
    input.KeyDown("Z");
    Seconds(0.2f);
    EXPECT_EQ(Copies(*seed->WhiteRond), 0);
    input.KeyUp("Z");
    Frames(1);
}

TEST_F(PieceDrops, APreviewToppingSwapsToItsSmallPictureOnlyOnScreensExactly720Wide) {
    // The widths on both sides of 720 show that the test is for equality, not for a threshold.
    for (const auto& [width, art] :
         {std::pair{719, "pieces/cheese"}, std::pair{720, "pieces/drip_cheese"},
          std::pair{721, "pieces/cheese"}}) {
        Node* tmpl = PieceTemplate<MiniToppingItem>("MiniCheese");
        auto* item = tmpl->GetComponent<MiniToppingItem>();
        item->spriteRenderer =
            tmpl->AddComponent<render::Sprite>(render::SpriteDef{.art = "pieces/cheese"});
        item->smallSizeSr = "pieces/drip_cheese";
        engine->Resize(width, width * 16 / 9);
        // The copy is taken after Resize, so it meets the new width from its first frame. The
        // check reads the copy's own sprite, not the template's.
        PoolItem* piece = pool->GetObject(*tmpl, Vec3{0, 0, 0}, 0);
        Frames(1);
        EXPECT_EQ(piece->node().GetComponent<render::Sprite>()->art(), art) << width;
    }
}
