// The main HUD in the game scene as built: decoys, guide lines, labels and what a busy cup
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/manager_ads.h"
#include "game/levels/game_controller.h"
#include "game/scene/game_scene.h"
#include "game/screens/decoration.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/state/game_manager.h"
#include "tests/state_temp_dir.h"

namespace {

// Each test gets its own scene at 1080x1920 with no renderer or audio, built in debug mode by the
// constructor; a test that needs the player's build calls Make(false). `dir` is declared before
// `engine`, so members are destroyed in the order that lets the engine go first while the folder
// object still exists.
struct HudFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    UIMain* main = nullptr;

    HudFixture() { Make(true); }

    /// A fresh game scene; `debug`: with the tester controls.
    void Make(bool debug) {
        // `main` points into the old scene, so it is cleared with it. The reset matters too:
        // assigning the new engine straight over the old one would construct the new one first,
        // and two engines would be alive at once.
        main = nullptr;
        engine.reset();
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.debug = debug;
        c.width = 1080;
        c.height = 1920;
        // Debug and player runs keep separate data folders, so progress made with the tester keys
        // does not show up in the player's run.
        c.dataDir = dir.path() + (debug ? "/debug" : "/player");
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
        engine->RunFrame(1.0f / 60);
        main = UI::Ins->gamePlay->main;
    }

    // Reads the static pointer at each call, so it follows the scene that Make built last. Don't
    // keep the reference across a Make.
    GameController& gc() { return *GameController::Ins; }

    /// A working list whose used slots have these targets.
    static std::vector<Item> Recipe(const std::vector<std::pair<int, int>>& slotPercent) {
        // Slots are indexes 0 to 12 and ids run one ahead of them: {2, 100} marks items[2], whose
        // id is 3, as used with a target of 100. Slots not named stay at an item's default values.
        // Nothing checks the range, so a slot above 12 would write past the end.
        std::vector<Item> items(13);
        for (int i = 0; i < 13; ++i) items[static_cast<size_t>(i)].id = i + 1;
        for (auto [slot, percent] : slotPercent) {
            items[static_cast<size_t>(slot)].targetPercent = percent;
            items[static_cast<size_t>(slot)].isUsed = true;
        }
        return items;
    }

    /// Slots 3..12 whose seed or topping button is shown.
    std::set<int> Offered() const {
        std::set<int> out;
        // A button's place in its group is turned back into a slot: seedGroup[4] is slot 7 and
        // toppingGroup[0] is slot 9. The liquids, slots 0 to 2, are left out.
        for (size_t k = 0; k < main->seedGroup.size(); ++k)
            if (main->seedGroup[k]->node().activeSelf()) out.insert(3 + static_cast<int>(k));
        for (size_t k = 0; k < main->toppingGroup.size(); ++k)
            if (main->toppingGroup[k]->node().activeSelf()) out.insert(9 + static_cast<int>(k));
        return out;
    }
};

TEST_F(HudFixture, DecoysMakeOneOrTwoKindsThreeAndLeaveMoreOrNoneAlone) {
    struct Case {
        std::vector<int> needed;
        size_t shown;
    };
    // `needed` lists only seeds and toppings. {9} is filled up with two decoys and {3, 7} with
    // one, both to three shown; {3, 4, 10} already has three, and {4, 5, 11, 12} keeps its four.
    const Case cases[] = {
        {{}, 0}, {{9}, 3}, {{3, 7}, 3}, {{12, 4}, 3}, {{3, 4, 10}, 3}, {{4, 5, 11, 12}, 4},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> recipe{{0, 50}, {2, 30}};
        for (int slot : c.needed) recipe.push_back({slot, 10});
        gc().listItem = std::make_shared<std::vector<Item>>(Recipe(recipe));
        std::set<int> decoysSeen;
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", needs " +
                         std::to_string(c.needed.size()));
            // Reseeding makes each draw repeatable from the seed in the trace. The buttons shown
            // for the previous seed are still up at this point, so the exact count below also
            // proves that ShowButton hides old decoys.
            engine->random().Seed(seed);
            main->ShowButton();
            const std::set<int> offered = Offered();
            ASSERT_EQ(offered.size(), c.shown);
            for (int slot : c.needed) ASSERT_TRUE(offered.count(slot));
            for (int slot : offered)
                if (std::find(c.needed.begin(), c.needed.end(), slot) == c.needed.end())
                    decoysSeen.insert(slot);
            // The recipe uses liquids 0 and 2 but not 1, yet all the water buttons must be shown
            // whatever the recipe says.
            for (auto* water : main->waterGroup) ASSERT_TRUE(water->node().activeSelf());
        }
        // Slots 3 to 12 are ten, and the one needed is no decoy, which leaves nine. Two decoys a
        // seed over 150 seeds give 300 picks, enough for each of the nine to turn up.
        if (c.needed.size() == 1) {
            EXPECT_EQ(decoysSeen.size(), 9u) << "every other seed and topping can be a decoy";
        }
    }
}

TEST_F(HudFixture, GuideLinesTakeTheUsedLiquidsInOrderOncePerLevel) {
    const auto* spawner = Fluxel::Fluxel_Spawner::instance;
    ASSERT_NE(spawner, nullptr);
    struct Case {
        std::vector<std::pair<int, int>> recipe;
        std::vector<std::pair<engine::Color, float>> lines;  // colour and fill of the shown ones
    };
    const Case cases[] = {
        {{{2, 100}}, {{spawner->blueColor, 1.0f}}},
        {{{0, 40}, {2, 60}}, {{spawner->redColor, 0.4f}, {spawner->blueColor, 0.6f}}},
        {{{0, 20}, {1, 30}, {2, 50}},
         {{spawner->redColor, 0.2f}, {spawner->yellowColor, 0.3f}, {spawner->blueColor, 0.5f}}},
        {{{1, 70}, {5, 30}}, {{spawner->yellowColor, 0.7f}}},
    };
    ASSERT_GE(main->lineColors.size(), 3u);
    for (const Case& c : cases) {
        // Clears loseBefore; with it still set from the previous case, SetupLineColor would keep
        // that case's lines.
        main->HideAllLineColor();
        GameManager::Ins->SetListItem(Recipe(c.recipe));
        main->SetupLineColor();
        EXPECT_TRUE(gc().loseBefore);
        for (size_t j = 0; j < main->lineColors.size(); ++j) {
            SCOPED_TRACE("line " + std::to_string(j) + " of " + std::to_string(c.lines.size()));
            const engine::ui::Image* line = main->lineColors[j];
            ASSERT_EQ(line->node().activeSelf(), j < c.lines.size());
            // A hidden line has no entry in c.lines, so reading on would index past its end.
            if (j >= c.lines.size()) continue;
            EXPECT_EQ(line->color(), c.lines[j].first);
            EXPECT_FLOAT_EQ(line->fillAmount(), c.lines[j].second);
        }
    }

    // A second retry of the same level leaves the lines as they are.
    GameManager::Ins->SetListItem(Recipe({{0, 90}}));
    main->SetupLineColor();
    EXPECT_EQ(main->lineColors[0]->color(), spawner->yellowColor);
    EXPECT_FLOAT_EQ(main->lineColors[0]->fillAmount(), 0.7f);
    // A new level hides them and the next retry draws again.
    main->HideAllLineColor();
    EXPECT_FALSE(gc().loseBefore);
    for (auto* line : main->lineColors) EXPECT_FALSE(line->node().activeSelf());
    // The list set before the refused retry is still in place, so this time its red is drawn.
    main->SetupLineColor();
    EXPECT_EQ(main->lineColors[0]->color(), spawner->redColor);
}

TEST_F(HudFixture, GuideLinesTipWithTheCup) {
    GameManager::Ins->SetListItem(Recipe({{2, 100}}));
    main->SetupLineColor();
    engine->RunFrame(1.0f / 60);
    GobController& cup = *gc().GobGroup;
    // The lines' common parent is what turns and moves, so its transform is measured and not that
    // of a single line.
    auto* lines = main->lineColors[0]->node().parent()->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(lines, nullptr);
    // Where the lines stand on the glass, in the cup's own frame.
    auto onCup = [&] {
        // The inverse of the cup's matrix takes the world position back into the cup's own frame.
        // A point fixed to the glass gives the same result there however the cup has moved or
        // turned.
        const engine::Vec3 w = lines->worldPosition();
        return cup.node().worldMatrix().Inverse().Apply({w.x, w.y});
    };
    const engine::Vec2 atRest = onCup();
    cup.TiltGob();
    for (int i = 0; i < 60; ++i) engine->RunFrame(1.0f / 60);
    // Without this check the comparisons below would also pass for a cup that never moved.
    ASSERT_LT(cup.node().rotation(), -100) << "the cup is tipped";
    EXPECT_FLOAT_EQ(lines->node().localRotation(), cup.node().rotation());
    const engine::Vec2 tipped = onCup();
    EXPECT_NEAR(tipped.x, atRest.x, 0.01f);
    EXPECT_NEAR(tipped.y, atRest.y, 0.01f);
}

TEST_F(HudFixture, LabelsPadToTwoDigits) {
    // Two digits are a minimum, not a limit: 3 becomes "l 03", while 100 keeps all three digits.
    const std::pair<int, const char*> levels[] = {{0, "l 00"},  {3, "l 03"},    {5, "l 05"},
                                                  {12, "l 12"}, {100, "l 100"}, {123, "l 123"}};
    for (auto [level, text] : levels) EXPECT_EQ(UIMain::LevelLabel(level), text);
    const std::pair<int, const char*> lids[] = {{0, "00/50"}, {7, "07/50"}, {50, "50/50"}};
    for (auto [count, text] : lids) EXPECT_EQ(UIMain::TotalLidLabel(count), text);

    GameManager::Ins->SetLevel(5);
    gc().isStar = false;
    main->ShowButton();
    EXPECT_EQ(main->levelTxt->text(), "l 05");
    EXPECT_TRUE(main->levelTxt->node().activeSelf());
    // The flag alone changes nothing on screen; ShowButton has to run again to hide the label.
    gc().isStar = true;
    main->ShowButton();
    EXPECT_FALSE(main->levelTxt->node().activeSelf());
    gc().isStar = false;

    // Unlocking a lid reaches the counter through the state's hook.
    const int before = GameManager::Ins->TotalLid();
    // The 7 picks a lid and is not an amount: the total below rises by one.
    GameManager::Ins->ChangeLid(7);
    EXPECT_EQ(main->totalLid->text(), UIMain::TotalLidLabel(GameManager::Ins->TotalLid()));
    EXPECT_EQ(GameManager::Ins->TotalLid(), before + 1);
}

TEST_F(HudFixture, PumpingBlocksScanAndSettingsButNotTheShop) {
    UIPopup& popup = *UI::Ins->popup;
    gc().isPumping = true;
    // Rules out a missing cup as the reason why Check does nothing below.
    ASSERT_NE(gc().GobGroup, nullptr);
    main->Check();
    EXPECT_FALSE(gc().isChecking);
    main->ShowSetting();
    EXPECT_EQ(popup.OpenPopupName(), nullptr);
    main->ShowDeCo();
    ASSERT_NE(popup.OpenPopupName(), nullptr);
    EXPECT_STREQ(popup.OpenPopupName(), "decoration");
    gc().isPumping = false;

    // The decoration popup must be closed first, or the last check could not tell a refused popup
    // from one left open. While checking, the shop is refused as well as the settings.
    popup.OnHide(popup.decoration);
    gc().isChecking = true;
    main->ShowDeCo();
    main->ShowSetting();
    EXPECT_EQ(popup.OpenPopupName(), nullptr);
}

TEST_F(HudFixture, TesterButtonsAndKeysAnswerOnlyInADebugRun) {
    const std::vector<std::string> tester = {"main.hiddenLevel", "main.hiddenStarLevel",
                                             "main.hiddenPassStar"};
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "player");
        Make(debug);
        const auto buttons = engine->ui().Buttons();
        for (const std::string& id : tester) {
            const bool listed = std::any_of(buttons.begin(), buttons.end(),
                                            [&](const auto& b) { return b.id == id; });
            EXPECT_EQ(listed, debug) << id;
        }
        // Read after Make, since each run has its own saved progress.
        const int level = GameManager::Ins->Level();
        engine->input().KeyDown("L");
        engine->RunFrame(1.0f / 60);
        // The release gets a frame of its own, so L is no longer held when the next key is tried.
        engine->input().KeyUp("L");
        engine->RunFrame(1.0f / 60);
        EXPECT_EQ(GameManager::Ins->Level(), debug ? level + 3 : level);
        // The red pour key pumps only for a tester.
        engine->input().KeyDown("Q");
        engine->RunFrame(1.0f / 60);
        // Checked while Q is still held, before the release can end the pour.
        EXPECT_EQ(gc().isPumping, debug);
        engine->input().KeyUp("Q");
        engine->RunFrame(1.0f / 60);
    }
}

TEST_F(HudFixture, RemovingAdsAsksFirstThenSaysItTookEffect) {
    auto shown = [&](const std::string& id) {
        const auto buttons = engine->ui().Buttons();
        return std::any_of(buttons.begin(), buttons.end(),
                           [&](const auto& b) { return b.id == id; });
    };
    // Invokes the click handler directly, with no pointer position or hit test, so this does not
    // prove that a button can be reached. A missing button ends only the lambda, and the test goes
    // on.
    auto tap = [&](const std::string& id) {
        engine::ui::Button* b = engine->ui().ButtonById(id);
        ASSERT_NE(b, nullptr) << id;
        b->onClick.Invoke();
        engine->RunFrame(1.0f / 60);
    };
    tap("main.noAds");
    EXPECT_STREQ(UI::Ins->popup->OpenPopupName(), "removeAds");
    EXPECT_TRUE(ManagerAds::Ins->CanShowAds()) << "one tap only asks";
    tap("removeAds.cancel");
    EXPECT_EQ(UI::Ins->popup->OpenPopupName(), nullptr);
    EXPECT_TRUE(ManagerAds::Ins->CanShowAds());

    tap("main.noAds");
    tap("removeAds.confirm");
    EXPECT_FALSE(ManagerAds::Ins->CanShowAds());
    // Confirming leaves the popup open with its button changed from confirm to done; only the tap
    // on done closes it.
    EXPECT_TRUE(shown("removeAds.done")) << "the card says so";
    EXPECT_FALSE(shown("removeAds.confirm"));
    tap("removeAds.done");
    EXPECT_EQ(UI::Ins->popup->OpenPopupName(), nullptr);
    EXPECT_FALSE(shown("main.noAds")) << "nothing left to offer";
}

TEST_F(HudFixture, EveryHudButtonIsReachableOnEachScreenShape) {
    const std::vector<std::string> wanted = {
        "main.check",        "main.decoration",      "main.setting",        "main.noAds",
        "main.hiddenLevel",  "main.hiddenStarLevel", "main.hiddenPassStar", "main.cancel",
        "main.waterGroup.0", "main.waterGroup.1",    "main.waterGroup.2"};
    // Four seeds and toppings are needed, slots 3, 6, 9 and 12, so no decoys are added and the
    // pour count below is 4 whatever the random state.
    gc().listItem = std::make_shared<std::vector<Item>>(
        Recipe({{0, 50}, {2, 20}, {3, 10}, {6, 10}, {9, 5}, {12, 5}}));
    main->ShowButton();
    // The second shape is taller at the same width; the third has the first one's proportions at
    // two thirds of the size.
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The layout is read only after a frame has run at the new size.
        engine->Resize(w, h);
        engine->RunFrame(1.0f / 60);
        const auto buttons = engine->ui().Buttons();
        std::vector<engine::render::RectF> rects;
        for (const std::string& id : wanted) {
            auto it = std::find_if(buttons.begin(), buttons.end(),
                                   [&](const auto& b) { return b.id == id; });
            ASSERT_NE(it, buttons.end()) << id;
            rects.push_back(it->rect);
            EXPECT_GE(it->rect.x, 0);
            EXPECT_LE(it->rect.x + it->rect.w, w + 0.5f) << id;
            EXPECT_GE(it->rect.y, 0);
            EXPECT_LE(it->rect.y + it->rect.h, h + 0.5f) << id;
        }
        int pour = 0;
        for (const auto& b : buttons)
            if (b.id.rfind("main.seedGroup.", 0) == 0 || b.id.rfind("main.toppingGroup.", 0) == 0) {
                rects.push_back(b.rect);
                ++pour;
            }
        EXPECT_EQ(pour, 4);
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const auto& p = rects[a];
                const auto& q = rects[b];
                // Two rectangles are apart if they are clear of each other on either axis. Half a
                // pixel of overlap is allowed for rounding: a right edge at 100.3 against a left
                // edge at 100 passes, as 100.3 <= 100.5.
                const bool apart = p.x + p.w <= q.x + 0.5f || q.x + q.w <= p.x + 0.5f ||
                                   p.y + p.h <= q.y + 0.5f || q.y + q.h <= p.y + 0.5f;
                // Numbers 0 to 10 in the message follow the order of `wanted`; from 11 on they are
                // the seed and topping buttons.
                EXPECT_TRUE(apart) << "buttons " << a << " and " << b << " overlap";
            }
    }
}

}  // namespace
