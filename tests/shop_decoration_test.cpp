// The decoration shop on the whole game scene, headless: prices, the roulette, choosing, closing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_control.h"
#include "game/ads/local_ad_network.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/scene/game_scene.h"
#include "game/scene/shop_lists.h"
#include "game/screens/decoration.h"
#include "game/screens/extension.h"
#include "game/screens/item_deco.h"
#include "game/screens/list_deco.h"
#include "game/screens/roulette_plan.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/simulation/gob_controller.h"
#include "game/state/content_loader.h"
#include "game/state/encrypt_helper.h"
#include "game/state/game_manager.h"
#include "tests/state_temp_dir.h"

namespace shop_test {
namespace {

constexpr float kFrame = 1.0f / 60;
// Pages as shop.json authors them.
constexpr int kFirstPage = 0;   // numberFirstDeco, 12 steps
// Pages 0 and 1 draw for coins from the same price counter, so a purchase on one raises the price
// on the other.
constexpr int kSecondPage = 1;  // numberFirstDeco
constexpr int kFancyPage = 2;   // numberSecondsDeco
constexpr int kVideoPage = 3;   // Video
constexpr int kChestPage = 4;   // no random button
constexpr int kRarePage = 5;    // Video, lids 45 to 49

// dir is declared before engine, so it is destroyed after it, and the game's data folder outlives
// the engine that uses it.
struct ShopGame : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    ShopGame() {
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = 1080;
        c.height = 1920;
        c.dataDir = dir.path();
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
        // Six frames, so that the game scene has started before a test touches it.
        Seconds(0.1f);
    }

    GameManager& gm() { return *GameManager::Ins; }
    Decoration& shop() { return *UI::Ins->popup->decoration; }
    ListDeco& list(int k) { return *shop().listDecos[static_cast<size_t>(k)]; }
    // a counts cells within the page, not lids: lid 40 is cell 4 of page 4, which starts at lid
    // 36, and lid 47 is cell 2 of page 5, which starts at 45.
    ItemDeco& cell(int k, int a) { return *list(k).list[static_cast<size_t>(a)]; }
    LocalAds::Network& ads() { return *FindAdNetwork(*engine); }
    const std::string& lidOnCup() { return GameController::Ins->GobGroup->lidSr->art(); }
    const std::string& cupOnScreen() { return GameController::Ins->GobGroup->gobSr->art(); }

    /// Runs after every frame when set.
    std::function<void()> watch;

    void Frame() {
        engine->RunFrame(kFrame);
        if (watch) watch();
    }
    void Seconds(float s) {
        // Rounding to whole frames keeps a product that lands just under an integer from losing a
        // frame; 0.4 s is 24 frames.
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) Frame();
    }
    /// A press and release where the control channel would press the button.
    bool Tap(const std::string& id) {
        // Press and release get a frame each, so the UI sees both, and a tap moves the clock by
        // two frames. The answer is false when no such button is listed; true says that it was
        // pressed, not that it did anything.
        for (const auto& b : engine->ui().Buttons())
            if (b.id == id) {
                engine->input().PointerDown(0, b.tapPoint.x, b.tapPoint.y);
                Frame();
                engine->input().PointerUp(0, b.tapPoint.x, b.tapPoint.y);
                Frame();
                return true;
            }
        return false;
    }
    void Open() {
        ASSERT_TRUE(Tap("main.decoration"));
        Seconds(0.3f);
        ASSERT_TRUE(Extension::IsShown(&shop()));
    }
    void ShowPage(int k) {
        shop().scroll->SetPage(k);
        // The frame lets the scroll view take up the page before tap points are read from the
        // buttons.
        Frame();
    }
    std::string RandomOf(int k) { return "decoration.list." + std::to_string(k) + ".random"; }
    std::string CellOf(int k, int a) {
        return "decoration.list." + std::to_string(k) + ".item." + std::to_string(a);
    }
    /// Taps the page's random button and waits out the draw.
    void Draw(int k) {
        ShowPage(k);
        ASSERT_TRUE(Tap(RandomOf(k)));
        // At most 300 frames, or 5 s: a draw that does not end fails the check below instead of
        // hanging. Twelve steps need about 2.1 s.
        for (int i = 0; i < 300 && shop().isRolling; ++i) Frame();
        ASSERT_FALSE(shop().isRolling);
    }
    // Writes the flag straight into the data without telling the screen, so call it before Open(),
    // which shows the cells from that data.
    void Lock(int lid) { gm().lidData.lidDatas[static_cast<size_t>(lid)].isUnlocked = false; }
    void Unlock(int lid) { gm().lidData.lidDatas[static_cast<size_t>(lid)].isUnlocked = true; }
};

TEST(Roulette, NineHighlightsSlowDownNeverRepeatAndTheLastLitWins) {
    // One generator runs through the twenty plans, so they can differ from each other, and the
    // fixed seed repeats them in each test run.
    engine::Random random(7);
    for (int run = 0; run < 20; ++run) {
        const std::vector<RouletteStep> plan = PlanRoulette(10, 3, random);
        ASSERT_EQ(plan.size(), 9u);
        // Starting at 0 makes the first step obey the rule too: it may not light candidate 0.
        int previous = 0;
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_FLOAT_EQ(plan[i].wait, 1.0f / static_cast<float>(10 - i));
            EXPECT_GE(plan[i].candidate, 0);
            EXPECT_LT(plan[i].candidate, 3);
            EXPECT_NE(plan[i].candidate, previous) << "step " << i;
            previous = plan[i].candidate;
        }
        EXPECT_EQ(RouletteWinner(plan), plan.back().candidate);
    }
    // Nothing to run: one candidate, or a single step (the first candidate is won).
    EXPECT_TRUE(PlanRoulette(10, 1, random).empty());
    EXPECT_TRUE(PlanRoulette(1, 4, random).empty());
    // An empty plan names candidate 0 as the winner, so a caller needs no special case for a
    // single lid.
    EXPECT_EQ(RouletteWinner({}), 0);
}

TEST(ShopLists, TheShippedPagesLoadAndBadOnesNameTheirField) {
    const std::vector<ShopListDef> pages = LoadShopLists(GameContentDir());
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_FALSE(pages[6].random) << "cups are never drawn";

    // Builds a file of seven pages with the given row in place k and a plain page without a draw
    // elsewhere, so the error can come from that row alone.
    auto withPage = [](int k, const std::string& row) {
        std::string lists;
        for (int i = 0; i < 7; ++i)
            lists += std::string(i ? "," : "") + (i == k ? row : R"({"random": false})");
        return R"({"lists": [)" + lists + "]}";
    };
    struct Case {
        std::string text;
        int row;
        std::string field;
    };
    // Row -1 stands for an error of the whole list rather than of one page. A missing numberRandom
    // is reported like a zero one.
    const Case cases[] = {
        {R"({"lists": []})", -1, "lists"},
        {withPage(6, R"({"random": true, "type": "Video", "numberRandom": 5})"), 6, "random"},
        {withPage(2, R"({"random": true, "type": "coins", "numberRandom": 5})"), 2, "type"},
        {withPage(0, R"({"random": true, "type": "Video", "numberRandom": 0})"), 0, "numberRandom"},
        {withPage(0, R"({"random": true, "type": "Video"})"), 0, "numberRandom"},
    };
    for (const Case& c : cases) {
        try {
            ParseShopLists(c.text);
            // Reached when the parser took the text without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.row, c.row) << c.text;
            EXPECT_EQ(e.field, c.field) << c.text;
        }
    }
}

TEST_F(ShopGame, CoinPricesRiseWithEachPurchaseSharedByPagesOfOneType) {
    struct Case {
        int page;
        std::vector<int> prices;
    };
    // The first type starts at 500 and rises by 250, the second by 1500. Order matters: three
    // purchases on page 0 take the shared price to 1250, where page 1 goes on. The eight draws
    // cost 11000 together, within the 20000 given.
    const Case cases[] = {
        {kFirstPage, {500, 750, 1000}},
        {kSecondPage, {1250, 1500}},  // the first price went on rising on page 0
        {kFancyPage, {500, 2000, 3500}},
    };
    gm().SetCoins(20000);
    Open();
    for (const Case& c : cases)
        for (int price : c.prices) {
            SCOPED_TRACE("page " + std::to_string(c.page) + " at " + std::to_string(price));
            EXPECT_EQ(list(c.page).Price(), price);
            EXPECT_EQ(list(c.page).coinText->text(), std::to_string(price));
            const int before = gm().Coins();
            Draw(c.page);
            EXPECT_EQ(gm().Coins(), before - price);
        }
    // Every page of the first type shows the one raised price.
    EXPECT_EQ(list(kFirstPage).coinText->text(), "1750");
    EXPECT_EQ(list(kSecondPage).coinText->text(), "1750");
    // The lid owned from the start plus eight draws: a draw that repeated an owned lid would leave
    // the total lower.
    EXPECT_EQ(gm().TotalLid(), 1 + 8);
}

TEST_F(ShopGame, ADrawRunsItsHighlightsBlocksClosingAndEndsOnTheLastLitLid) {
    gm().SetCoins(500);  // exactly the price
    Open();
    // Each frame, which of the page's locked lids is lit, and when it changed.
    std::vector<int> lit;
    std::vector<double> at;
    // Lid 0 is left out because it is in use and carries its marker anyway. An entry is added when
    // the lit cell changes, which is enough to catch each highlight, since a plan does not light
    // one candidate twice in a row.
    watch = [&] {
        int now = -1;
        for (int a = 1; a < 9; ++a)
            if (cell(kFirstPage, a).Active()) now = a;
        if (now >= 0 && (lit.empty() || lit.back() != now)) {
            lit.push_back(now);
            at.push_back(engine->time().time);
        }
    };
    ASSERT_TRUE(Tap(RandomOf(kFirstPage)));
    EXPECT_TRUE(shop().isRolling);
    EXPECT_FALSE(shop().scroll->horizontal());
    // The price, the coins and the lid land together when the draw ends: a run ended during
    // it has bought nothing and paid nothing.
    EXPECT_EQ(gm().NumberFirstDeco(), 500) << "raised when the draw ends";
    EXPECT_EQ(gm().Coins(), 500) << "taken when it ends";
    // Read from the store, not from the manager's memory, to see what a restart would find.
    EXPECT_EQ(EncryptHelper::GetInt(gm().Store(), GameManager::Fixed::NUM_BUY_DECO_1), 500);
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), 0);

    // Pressing close, or the button again, changes nothing while it runs.
    ASSERT_TRUE(Tap("decoration.close"));
    ASSERT_TRUE(Tap(RandomOf(kFirstPage)));
    EXPECT_EQ(engine->ui().ButtonById("decoration.page.next"), nullptr)
        << "no page turns meanwhile";
    for (int i = 0; i < 300 && shop().isRolling; ++i) Frame();
    // Ends the recording, since a cell marked from here on is no highlight. The callback also
    // refers to vectors that end with this body.
    watch = nullptr;
    ASSERT_FALSE(shop().isRolling);
    EXPECT_TRUE(Extension::IsShown(&shop()));
    EXPECT_EQ(gm().NumberFirstDeco(), 750);
    EXPECT_EQ(EncryptHelper::GetInt(gm().Store(), GameManager::Fixed::NUM_BUY_DECO_1), 750);
    EXPECT_EQ(EncryptHelper::GetInt(gm().Store(), GameManager::Fixed::COINS), 0);

    // The wait of a step comes before its highlight: twelve steps give eleven highlights, the
    // first after 1/12 s and the last about 2.1 s in.
    ASSERT_EQ(lit.size(), 11u) << "12 steps light 11 times";
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_NE(lit[i], lit[i - 1]);
    // The waits grow from 1/11 s to 1/2 s (within a frame).
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 1.0f / static_cast<float>(12 - i), 1.5f * kFrame);

    // The winner is not known beforehand; the last cell seen lit says which lid to expect.
    const int won = lit.back();
    EXPECT_EQ(gm().Coins(), 0);
    EXPECT_EQ(gm().IDLid(), won);
    EXPECT_TRUE(gm().lidData.lidDatas[static_cast<size_t>(won)].isUnlocked);
    EXPECT_TRUE(cell(kFirstPage, won).Active());
    EXPECT_TRUE(cell(kFirstPage, won).ShowsUnlocked());
    EXPECT_FALSE(cell(kFirstPage, 0).Active()) << "the old lid's marker is gone";
    EXPECT_EQ(lidOnCup(), gm().lidData.lidDatas[static_cast<size_t>(won)].lidSr);
    EXPECT_TRUE(shop().scroll->horizontal());

    // Now closing works: the clip plays out and the layer closes, the coins shown again.
    ASSERT_TRUE(Tap("decoration.close"));
    Seconds(0.4f);
    EXPECT_FALSE(Extension::IsShown(UI::Ins->popup));
    EXPECT_FALSE(shop().isRolling);
    EXPECT_EQ(GameController::Ins->coinsHolder->shown(), 0);
}

TEST_F(ShopGame, RefusedDrawsChargeNothing) {
    // One coin below the price of 500.
    gm().SetCoins(499);
    Open();
    ASSERT_TRUE(Tap(RandomOf(kFirstPage)));
    EXPECT_FALSE(shop().isRolling);
    EXPECT_EQ(gm().NumberFirstDeco(), 500);
    EXPECT_EQ(gm().Coins(), 499);

    // A video that is not watched to the end, or not there, gives nothing.
    ShowPage(kVideoPage);
    for (auto answer : {LocalAds::RewardedAnswer::Close, LocalAds::RewardedAnswer::Unavailable}) {
        SCOPED_TRACE(LocalAds::RewardedAnswerName(answer));
        ads().SetAnswers({.rewarded = answer});
        ASSERT_TRUE(Tap(RandomOf(kVideoPage)));
        // The advert's answer comes after the tap, so the checks wait 0.2 s for it.
        Seconds(0.2f);
        EXPECT_FALSE(shop().isRolling);
        EXPECT_EQ(gm().TotalLid(), 1);
    }
    // A watched one runs the draw for free.
    ads().SetAnswers({.rewarded = LocalAds::RewardedAnswer::Earn});
    ASSERT_TRUE(Tap(RandomOf(kVideoPage)));
    Seconds(0.2f);
    EXPECT_TRUE(shop().isRolling);
    for (int i = 0; i < 300 && shop().isRolling; ++i) Frame();
    EXPECT_EQ(gm().TotalLid(), 2);
    EXPECT_GE(gm().IDLid(), 27);
    EXPECT_LT(gm().IDLid(), 36);
    EXPECT_EQ(gm().Coins(), 499);
}

TEST_F(ShopGame, TheLastLockedLidIsWonAtOnceAndThePageLosesItsButton) {
    // Lid 0 is owned from the start, so once lid 5 is locked again it is the page's one candidate,
    // and it is won without a roulette.
    for (int lid = 1; lid < 9; ++lid) Unlock(lid);
    Lock(5);
    gm().SetCoins(600);
    Open();
    ASSERT_TRUE(Tap(RandomOf(kFirstPage)));
    Frame();
    EXPECT_FALSE(shop().isRolling) << "no roulette for one lid";
    EXPECT_EQ(gm().IDLid(), 5);
    EXPECT_EQ(gm().Coins(), 100);
    EXPECT_TRUE(cell(kFirstPage, 5).Active());
    EXPECT_FALSE(cell(kFirstPage, 0).Active());
    EXPECT_FALSE(list(kFirstPage).randomBtn->node().activeSelf());
    EXPECT_TRUE(list(kFirstPage).completeTxt->activeSelf()) << "a cheer in its place";

    // A complete page offers no draw, even called directly.
    list(kFirstPage).GetRandomLid();
    EXPECT_FALSE(shop().isRolling);
    EXPECT_EQ(gm().Coins(), 100);
    EXPECT_EQ(gm().NumberFirstDeco(), 750);
}

TEST_F(ShopGame, TappingChoosesOnlyOwnedItemsThatAreNotInUse) {
    Unlock(3);
    gm().cupData.cupDatas[2].isUnlocked = true;
    Open();
    struct Case {
        int page, cell;
        bool chosen;
    };
    // The rows run in order on one game: lid 0 is refused while in use, and can be chosen two rows
    // later because lid 3 has replaced it.
    const Case cases[] = {
        {kFirstPage, 4, false},  // locked lid
        {kFirstPage, 0, false},  // the lid in use
        {kFirstPage, 3, true},   // an owned lid
        {kFirstPage, 0, true},   // and back
        {6, 5, false},           // locked cup
        {6, 0, false},           // the cup in use
        {6, 2, true},            // an owned cup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " cell " + std::to_string(c.cell));
        const bool cup = c.page == 6;
        const int before = cup ? gm().IDCup() : gm().IDLid();
        ShowPage(c.page);
        ASSERT_TRUE(Tap(CellOf(c.page, c.cell)));
        const int now = cup ? gm().IDCup() : gm().IDLid();
        // On page 0 and on the cup page a cell's number is also its id, so the two can be compared
        // directly.
        EXPECT_EQ(now, c.chosen ? c.cell : before);
        // One marker on the page, on the item in use; the cup on screen wears it.
        for (int a = 0; a < static_cast<int>(list(c.page).list.size()); ++a)
            EXPECT_EQ(cell(c.page, a).Active(), a == now) << "cell " << a;
        if (cup)
            EXPECT_EQ(cupOnScreen(), gm().cupData.cupDatas[static_cast<size_t>(now)].cupSr);
        else
            EXPECT_EQ(lidOnCup(), gm().lidData.lidDatas[static_cast<size_t>(now)].lidSr);
    }
}

TEST_F(ShopGame, ReopeningShowsLidsWonElsewhere) {
    Open();
    ASSERT_TRUE(Tap("decoration.close"));
    Seconds(0.4f);
    // ChangeLid() unlocks a lid and puts it on, so 40 stays owned when 47 replaces it, and just 47
    // keeps the marker.
    gm().ChangeLid(40);  // from a chest
    gm().ChangeLid(47);  // the rare offer
    Open();
    EXPECT_TRUE(cell(kChestPage, 4).ShowsUnlocked());
    EXPECT_TRUE(cell(kRarePage, 2).ShowsUnlocked());
    EXPECT_TRUE(cell(kRarePage, 2).Active());
    EXPECT_FALSE(cell(kChestPage, 4).Active());
    EXPECT_FALSE(cell(kFirstPage, 0).Active());
    // The first lid can be chosen again.
    ShowPage(kFirstPage);
    ASSERT_TRUE(Tap(CellOf(kFirstPage, 0)));
    EXPECT_EQ(gm().IDLid(), 0);
}

}  // namespace
}  // namespace shop_test
