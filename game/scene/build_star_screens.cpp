// The star level's two screens: the start screen, where the run's three targets stand on their
// plinths under a title ribbon, and the reward screen with its line of three numbered cells and
// the mystery box. Sizes are reference pixels (1080 wide, y up) inside the safe area.
#include <array>
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/levels/reward_item.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "game/results/level_clear.h"
#include "game/results/sliced_fill_image.h"
#include "game/scene/game_scene.h"
#include "game/scene/screen_parts.h"
#include "game/scene/star_screens.h"
#include "game/screens/screen_pop.h"
#include "game/screens/star_targets_stage.h"
#include "game/screens/ui_game_play.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;
namespace tw = engine::tween;
using screen_parts::Element;
using screen_parts::kBrown;
using screen_parts::Label;
using screen_parts::Panel;
using screen_parts::Picture;
using screen_parts::TextButton;

namespace {

// --- Shared -----------------------------------------------------------------------------------
// The title ribbon hangs below the coin counter; its band is y 30..150 of the 200 art.
constexpr float kRibbonTop = 170;
const Vec2 kRibbon{820, 200};
constexpr float kTitleFont = 84;
const Vec2 kButton{560, 160};
constexpr float kButtonBottom = 90;

Node& Ribbon(engine::Scene& s, Node& screen, const std::string& title) {
    Node& ribbon = Element(s, "Ribbon", &screen,
                           ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kRibbonTop}, kRibbon));
    Picture(ribbon, "ui/ribbon", false);
    Label(s, "Title", &ribbon, ui::RectDef::Stretch(120, 58, 120, 44),
          ui::TextDef{.text = title,
                      .fontSize = kTitleFont,
                      .bold = true,
                      .bestFit = true,
                      .minFontSize = 48});
    return ribbon;
}

// A gold star, `size` across, centred at `at` from the parent's `anchor`.
Node& Star(engine::Scene& s, const std::string& name, Node* parent, Vec2 anchor, Vec2 at,
           float size) {
    Node& star = Element(s, name, parent, ui::RectDef::At(anchor, {0.5f, 0.5f}, at, {size, size}));
    Picture(star, "ui/star");
    return star;
}

// Stars that twinkle by turns: one slow round, over and over.
engine::clips::Clip Twinkle(const std::string& name, const std::vector<std::string>& paths) {
    engine::clips::Clip clip(name);
    const float round = 1.6f;
    for (size_t i = 0; i < paths.size(); ++i) {
        const float t0 = round * static_cast<float>(i) / static_cast<float>(paths.size());
        clip.Scale(paths[i])
            .Key(0, 1)
            .Key(t0, 1)
            .Key(t0 + 0.2f, 1.3f, tw::Ease::OutQuad)
            .Key(t0 + 0.5f, 1, tw::Ease::InOutSine)
            .Key(round, 1);
    }
    clip.SetLoop(true);
    return clip;
}

// --- Start screen -----------------------------------------------------------------------------
// The three targets stand on plinths in a row across the lower middle of the screen, below the
// pump's nozzle (which hangs down to about 0.45 of the height) and above the play button.
constexpr float kStageHeight = 0.42f;  // of the safe area, from the bottom: the cups' bases
constexpr float kStageSpacing = 330;
const Vec2 kPedestal{260, 80};
constexpr float kPedestalTop = 24;  // the top face's centre line, from the art's top
constexpr float kBadge = 76;

StartStar* BuildStartStar(GameScene& scene, Node& parent) {
    engine::Scene& s = scene.engine.scene();
    Node& screen = Element(s, "StartStar", &parent, ui::RectDef::Stretch());
    screen.AddComponent<ScreenPop>();
    auto* start = screen.AddComponent<StartStar>();
    auto* stage = screen.AddComponent<StarTargetsStage>();

    Node& ribbon = Ribbon(s, screen, "STAR LEVEL");
    std::vector<std::string> twinkling;
    for (int side : {-1, 1}) {
        const std::string name = side < 0 ? "StarLeft" : "StarRight";
        Star(s, name, &ribbon, {0.5f, 0.5f}, {380.0f * static_cast<float>(side), -10}, 70);
        twinkling.push_back("Ribbon/" + name);
    }
    Label(s, "Subtitle", &screen,
          ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kRibbonTop - kRibbon.y - 10}, {900, 70}),
          ui::TextDef{.text = "Three drinks in a row",
                      .fontSize = 54,
                      .bold = true,
                      .color = kBrown,
                      .bestFit = true,
                      .minFontSize = 36});
    Label(s, "Hint", &screen,
          ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kRibbonTop - kRibbon.y - 84}, {900, 60}),
          ui::TextDef{.text = "Match every target to earn a star reward",
                      .fontSize = 40,
                      .color = kBrown,
                      .bestFit = true,
                      .minFontSize = 30});

    // The plinths; each slot is the point on its top face where a target's base stands.
    Node& row = Element(s, "Stage", &screen,
                        ui::RectDef::At({0.5f, kStageHeight}, {0.5f, 0.5f}, {0, 0}, {1000, 10}));
    for (int i = 0; i < 3; ++i) {
        const float x = kStageSpacing * static_cast<float>(i - 1);
        Node& plinth =
            Element(s, "Pedestal" + std::to_string(i), &row,
                    ui::RectDef::At({0.5f, 0.5f}, {0.5f, 1}, {x, kPedestalTop}, kPedestal));
        Picture(plinth, "ui/pedestal", false);
        Node& slot = Element(s, "Slot" + std::to_string(i), &row,
                             ui::RectDef::At({0.5f, 0.5f}, {x, 0}, {10, 10}));
        stage->slots.push_back(&slot);
        Node& badge = Element(
            s, "Badge" + std::to_string(i), &row,
            ui::RectDef::At({0.5f, 0.5f}, {x, -kPedestal.y - kBadge / 2 + 14}, {kBadge, kBadge}));
        Picture(badge, "ui/button_round");
        Label(s, "Number", &badge, ui::RectDef::Stretch(0, 8, 0, 0),
              ui::TextDef{.text = std::to_string(i + 1), .fontSize = 44, .bold = true});
    }

    // Sparkles in the air around the targets (their tops stand about 210 above the slots).
    const std::array<std::pair<Vec2, float>, 4> sparkles{
        {{{-470, 130}, 46}, {{470, 170}, 46}, {{-165, 300}, 40}, {{165, 330}, 52}}};
    for (size_t i = 0; i < sparkles.size(); ++i) {
        const std::string name = "Sparkle" + std::to_string(i);
        Star(s, name, &row, {0.5f, 0.5f}, sparkles[i].first, sparkles[i].second);
        twinkling.push_back("Stage/" + name);
    }

    TextButton(s, &screen, "Play",
               ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kButtonBottom}, kButton), "PLAY", true,
               "startStar.play")
        ->onClick.AddListener([start] { start->LoadLevel(); });

    auto* sparkle = screen.AddComponent<engine::clips::Animation>();
    sparkle->AddClip(Twinkle("StartStarTwinkle", twinkling));
    sparkle->SetPlayOnEnable("StartStarTwinkle");
    screen.SetActive(false);
    return start;
}

// --- Reward screen ----------------------------------------------------------------------------
// A card in the middle holds the line: three numbered cells and the mystery box at its end,
// evenly spaced, the line running between the first and the last. The claim buttons sit at the
// bottom.
const Vec2 kCard{980, 600};
// The card's centre, as a share of the safe area's height from the bottom.
constexpr float kCardHeight = 0.56f;
constexpr float kCellSize = 170;
constexpr float kBoxSize = 190;
constexpr float kCellSpacing = 250;
constexpr float kLineY = 40;  // from the card's centre
constexpr float kLineThickness = 40;
constexpr float kTick = 64;
const Vec2 kClaimPair{420, 150};

// A cell of the line: dark picture, child 0 the lit picture, child 1 the glyph over both,
// child 2 the tick, child 3 the number.
RewardItem* Cell(engine::Scene& s, Node& card, const std::string& name, float x, float size,
                 const char* dark, const char* lit, const std::string& number) {
    Node& cell = Element(s, name, &card, ui::RectDef::At({0.5f, 0.5f}, {x, kLineY}, {size, size}));
    Picture(cell, dark);
    Node& on = Element(s, "Active", &cell, ui::RectDef::Stretch());
    Picture(on, lit);
    on.SetActive(false);
    Element(s, "Glyph", &cell, ui::RectDef::Stretch());
    Node& tick = Element(s, "Tick", &cell,
                         ui::RectDef::At({1, 1}, {0.5f, 0.5f}, {-18, -18}, {kTick, kTick}));
    Picture(tick, "ui/tick");
    tick.SetActive(false);
    // The disc's number sits a little above its centre; the box's mark on its body.
    const bool box = number == "?";
    Label(s, "Number", &cell,
          box ? ui::RectDef::Stretch(0, 0, 0, size * 0.35f) : ui::RectDef::Stretch(0, 14, 0, 0),
          ui::TextDef{.text = number,
                      .fontSize = size * 0.34f,
                      .bold = true,
                      .color = box ? Color::White() : kBrown});
    auto* item = cell.AddComponent<RewardItem>();
    item->Add();
    return item;
}

engine::clips::Clip RewardEntrance() {
    engine::clips::Clip clip("StarLevelIn");
    clip.Scale("Card")
        .Key(0, 0.6f)
        .Key(0.25f, 1.05f, tw::Ease::OutQuad)
        .Key(0.35f, 1, tw::Ease::InOutSine);
    clip.Event(0.45f, "Excute");
    return clip;
}

StarLevel* BuildStarLevel(GameScene& scene, Node& parent) {
    engine::Scene& s = scene.engine.scene();
    Node& screen = Element(s, "StarLevel", &parent, ui::RectDef::Stretch());
    screen.AddComponent<ScreenPop>();
    auto* star = screen.AddComponent<StarLevel>();

    Node& ribbon = Ribbon(s, screen, "STAR REWARD");
    for (int side : {-1, 1})
        Star(s, side < 0 ? "StarLeft" : "StarRight", &ribbon, {0.5f, 0.5f},
             {380.0f * static_cast<float>(side), -10}, 70);

    Node& card = Panel(s, "Card", &screen,
                       ui::RectDef::At({0.5f, kCardHeight}, {0.5f, 0.5f}, {0, 0}, kCard));
    Label(s, "Caption", &card, ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 70}),
          ui::TextDef{.text = "Star levels cleared",
                      .fontSize = 50,
                      .bold = true,
                      .color = kBrown,
                      .bestFit = true,
                      .minFontSize = 32});

    // The line from the first cell's centre to the box's.
    const float first = -1.5f * kCellSpacing;
    Node& track =
        Element(s, "Line", &card,
                ui::RectDef::At({0.5f, 0.5f}, {0, kLineY}, {3 * kCellSpacing, kLineThickness}));
    Picture(track, "ui/bar_bg", false);
    Node& fill = Element(s, "Fill", &track, ui::RectDef::Stretch());
    star->line =
        fill.AddComponent<SlicedFillImage>(ui::ImageDef{.sprite = "ui/bar_fill",
                                                        .color = screen_parts::kGold,
                                                        .fillMethod = ui::FillMethod::Horizontal,
                                                        .fillOrigin = ui::FillOrigin::Left,
                                                        .fillAmount = 0,
                                                        .border = {20, 0, 20, 0},
                                                        .raycastTarget = false});
    for (int k = 0; k < 3; ++k)
        star->rewardItems.push_back(
            Cell(s, card, "Cell" + std::to_string(k), first + kCellSpacing * static_cast<float>(k),
                 kCellSize, "ui/star_cell_dark", "ui/star_cell", std::to_string(k + 1)));
    star->rewardItems.push_back(
        Cell(s, card, "MysticBox", -first, kBoxSize, "ui/mystery_box_dark", "ui/mystery_box", "?"));

    // The coins this cell pays.
    Node& reward =
        Element(s, "Reward", &card, ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, 50}, {520, 110}));
    Node& coin = Element(s, "Coin", &reward, ui::RectDef::At({0.5f, 0.5f}, {-120, 0}, {96, 96}));
    Picture(coin, "bonus/coin");
    star->rewardTxt = Label(s, "RewardTxt", &reward,
                            ui::RectDef::At({0.5f, 0.5f}, {0, 0.5f}, {-60, 0}, {320, 110}),
                            ui::TextDef{.text = "500",
                                        .fontSize = 80,
                                        .bold = true,
                                        .color = kBrown,
                                        .hAlign = render::HAlign::Left});

    Label(s, "Hint", &screen,
          ui::RectDef::At({0.5f, kCardHeight}, {0.5f, 1}, {0, -kCard.y / 2 - 30}, {900, 60}),
          ui::TextDef{.text = "Every third star level opens the mystery box",
                      .fontSize = 40,
                      .color = kBrown,
                      .bestFit = true,
                      .minFontSize = 30});

    const ui::RectDef centre = ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kButtonBottom}, kButton);
    star->getIt = TextButton(s, &screen, "GetIt", centre, "CLAIM", true, "starLevel.getIt");
    star->claim =
        TextButton(s, &screen, "Claim",
                   ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {-230, kButtonBottom}, kClaimPair),
                   "CLAIM", false, "starLevel.claim");
    star->claimx5 =
        TextButton(s, &screen, "ClaimX5",
                   ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {230, kButtonBottom}, kClaimPair),
                   "\u25B6 CLAIM x5", true, "starLevel.claimx5");
    star->claim->node().SetActive(false);
    star->claimx5->node().SetActive(false);

    auto* entrance = screen.AddComponent<engine::clips::Animation>();
    entrance->AddClip(RewardEntrance());
    entrance->SetPlayOnEnable("StarLevelIn");
    screen.SetActive(false);
    return star;
}

}  // namespace

void BuildStarScreens(GameScene& scene, Node& parent, UIGamePlay& screens) {
    screens.starLevel = BuildStarLevel(scene, parent);
    screens.startStar = BuildStartStar(scene, parent);
    if (screens.levelClear) screens.levelClear->leadsToStarLevel = true;
}
