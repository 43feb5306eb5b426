// The result screens: the check screen with its thirteen bar rows and the level clear screen
// with the rank, the reward and the two progress bars. Sizes are reference pixels (1080 wide,
// y up) inside the safe area.
#include <array>
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/results/check_item.h"
#include "game/results/check_seed_and_topping_item.h"
#include "game/results/level_clear.h"
#include "game/results/point_level_clear.h"
#include "game/results/sliced_fill_image.h"
#include "game/results/ui_check.h"
#include "game/scene/game_scene.h"
#include "game/scene/result_screens.h"
#include "game/scene/screen_parts.h"
#include "game/screens/screen_pop.h"
#include "game/simulation/liquid/liquid_settings.h"
#include "game/state/content_loader.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;
using screen_parts::Element;
using screen_parts::kBrown;
using screen_parts::kCoral;
using screen_parts::Label;
using screen_parts::Panel;
using screen_parts::Picture;
using screen_parts::TextButton;

namespace {

// --- Look -----------------------------------------------------------------------------------
// The gap marker: a ghost of the missing amount in the slot's own colour, or a pale veil over
// the part of the bar beyond the target.
constexpr float kMissingAlpha = 0.4f;
const Color kOverVeil{1, 1, 1, 0.5f};
const Color kDarkPoint = Color::FromHex("#D9B9A3");
const Vec2 kButton{420, 140};
constexpr float kButtonBottom = 60;  // from the bottom of the safe area
// Bars (bar_bg / bar_fill): 700x48 art with 24 px round caps.
constexpr Vec2 kBar{700, 48};
const render::Borders kBarCaps{24, 0, 24, 0};

// --- Check screen ---------------------------------------------------------------------------
// The failed cup and its target stand side by side in the top part of the world (losePointGob
// and losePointMiniGob at y 2.6); their bases end about 0.24 × screen height + 146 px from the
// top. The rows hang 30 px below that on every screen shape.
constexpr float kCheckRowsAnchor = 0.76f;
constexpr float kCheckRowsDrop = 180;
const Vec2 kCheckRows{1000, 1020};
constexpr float kRowPitch = 76;
// Row units: the bar is 170 long, drawn 700 px.
constexpr float kRowUnit = kBar.x / 170;
// Each shown row is a white card of its own; the shown rows are packed around the middle of
// the rows' rect.
constexpr float kCardHeight = 100;
constexpr float kCardSlice = 48;
constexpr float kCardPadding = 26;
// The card's art (ui/panel) is clear 10 px above its face and 22 below (its shadow): the face
// is 68 px high at this size, 6 px above the rect's centre, and the row's parts sit on it. Cards
// overlap by their clear edges.
constexpr float kBarLift = 6;
constexpr float kRowSpacing = 18;
constexpr float kIconDisc = 62;
constexpr float kIconArt = 46;
constexpr float kMarkSize = 60;
const Vec2 kLineSize{12, 72};
// The title over the cups, a caption and the drink's total percent, ends 170 px from the top:
// above the target cup's rim on every screen shape.
constexpr float kCheckTitleTop = 24;

constexpr std::array<const char*, 3> kLiquidIcons{"ui/pour_red", "ui/pour_yellow", "ui/pour_blue"};
constexpr std::array<const char*, 6> kSeedIcons{"pieces/pearl_white", "pieces/pearl_black",
                                                "pieces/pearl_pink",  "pieces/pearl_red",
                                                "pieces/jelly_brown", "pieces/jelly_green"};
constexpr std::array<const char*, 4> kToppingIcons{"pieces/ice", "pieces/cheese", "pieces/caramel",
                                                   "pieces/pudding"};
// A piece's bar takes the body colour of its art (a white pearl a warm grey, so it shows on
// the white track).
const std::array<Color, 6> kSeedBars{Color::FromHex("#CDB9A5"), Color::FromHex("#3A2A2A"),
                                     Color::FromHex("#FF9EC0"), Color::FromHex("#E8413C"),
                                     Color::FromHex("#A86A3D"), Color::FromHex("#63C44A")};
const std::array<Color, 4> kToppingBars{Color::FromHex("#8EC9E8"), Color::FromHex("#EFD28C"),
                                        Color::FromHex("#F2AE3C"), Color::FromHex("#FFD84D")};

// --- Level clear ----------------------------------------------------------------------------
// The cup stays where it was played (lower middle) and hops; the panel sits above it, clear of
// the coin counter at the top right, and the next button below it.
constexpr float kClearPanelTop = 160;
const Vec2 kClearPanel{980, 630};
const Vec2 kRankBadge{300, 300};
constexpr float kClearBarWidth = 620;
constexpr float kPointSize = 56;
constexpr float kStarSize = 88;
const Vec2 kClaimButton{340, 108};
// Small enough, and lifted, to stay inside the panel's face at the bar's end.
const Vec2 kCupIcon{58, 80};

SlicedFillImage* BarFill(Node& n, Color color, ui::FillOrigin origin, float fill,
                         const char* art = "ui/bar_fill") {
    return n.AddComponent<SlicedFillImage>(ui::ImageDef{.sprite = art,
                                                        .color = color,
                                                        .fillMethod = ui::FillMethod::Horizontal,
                                                        .fillOrigin = origin,
                                                        .fillAmount = fill,
                                                        .border = kBarCaps,
                                                        .raycastTarget = false});
}

// --- Check rows -----------------------------------------------------------------------------

// A row's x 0 (where CheckRow places its line and marker) lies 86 (liquid) or 84 (pieces) units
// right of the bar's start: the row's pivot, and the anchor of every child, is that point.
struct RowShape {
    float barStart;  // row units
    bool liquid;
};

ui::RectDef RowChild(float pivotX, Vec2 at, Vec2 size) {
    return ui::RectDef::At({pivotX, 0.5f}, {0.5f, 0.5f}, at, size);
}

// The icon beside the bar: a white disc with the slot's picture.
Node& IconDisc(engine::Scene& s, Node& row, float pivotX, float x) {
    Node& disc = Element(s, "Icon", &row, RowChild(pivotX, {x, kBarLift}, {kIconDisc, kIconDisc}));
    Picture(disc, "ui/button_round_white");
    return disc;
}

template <class Row>
Row* BuildRow(engine::Scene& s, Node& rows, const std::string& name, const RowShape& shape,
              const std::string& icon, Color barColor) {
    // Every x below is from the row's x 0, in pixels: the bar's left end, the icon left of it,
    // the tick right of it, and the row's card around them all.
    const float start = shape.barStart * kRowUnit;
    const float iconX = start - kRowSpacing - kIconDisc / 2;
    const float markX = start + kBar.x + kRowSpacing + kMarkSize / 2;
    const float cardLeft = iconX - kIconDisc / 2 - kCardPadding;
    const float cardRight = markX + kMarkSize / 2 + kCardPadding;
    const float cardWidth = cardRight - cardLeft;
    const float pivotX = -cardLeft / cardWidth;
    Node& row =
        Element(s, name, &rows,
                ui::RectDef::At({0.5f, 0.5f}, {pivotX, 0.5f}, {-(cardLeft + cardRight) / 2, 0},
                                {cardWidth, kCardHeight}));
    row.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/panel",
                     .border = {kCardSlice, kCardSlice, kCardSlice, kCardSlice},
                     .raycastTarget = false});
    const float barCentre = start + kBar.x / 2;

    Node& bar = Element(s, "Bar", &row, RowChild(pivotX, {barCentre, kBarLift}, kBar));
    BarFill(bar, barColor, ui::FillOrigin::Left, 0, "ui/bar_fill_tint")->SetTrack("ui/bar_bg");
    auto gap = [&] {
        Node& n =
            Element(s, "WrongPercent", &row, RowChild(pivotX, {barCentre, kBarLift}, {0, kBar.y}));
        BarFill(n, {barColor.r, barColor.g, barColor.b, kMissingAlpha}, ui::FillOrigin::Right, 1,
                "ui/bar_fill_tint");
    };
    auto line = [&] {
        Node& n = Element(s, "Line", &row, RowChild(pivotX, {0, kBarLift}, kLineSize));
        Picture(n, "ui/line_guide", false, kBrown);
    };
    auto mark = [&](const char* markName, const char* art) {
        Node& n =
            Element(s, markName, &row, RowChild(pivotX, {markX, kBarLift}, {kMarkSize, kMarkSize}));
        Picture(n, art);
        n.SetActive(false);
    };
    if (shape.liquid) {
        // 0 bar, 1 disc, 2 gap, 3 line, 4 drop, 5 tick, 6 cross.
        IconDisc(s, row, pivotX, iconX);
        gap();
        line();
        Node& drop =
            Element(s, "Drop", &row, RowChild(pivotX, {iconX, kBarLift + 2}, {kIconArt, kIconArt}));
        Picture(drop, icon);
    } else {
        // 0 bar, 1 gap, 2 disc with the piece, 3 line, 4 tick, 5 cross.
        gap();
        Node& disc = IconDisc(s, row, pivotX, iconX);
        Node& piece =
            Element(s, "Piece", &disc, ui::RectDef::At({0.5f, 0.5f}, {0, 2}, {kIconArt, kIconArt}));
        Picture(piece, icon);
        line();
    }
    mark("Ok", "ui/tick");
    mark("Fail", "ui/cross");

    auto* component = row.AddComponent<Row>();
    component->unit = kRowUnit;
    component->missingColor = {barColor.r, barColor.g, barColor.b, kMissingAlpha};
    component->overColor = kOverVeil;
    component->Add();
    row.SetActive(false);
    return component;
}

void BuildRows(engine::Scene& s, Node& rows, UICheck& check) {
    const RowShape liquid{-86, true};
    const RowShape piece{-84, false};
    const LiquidSettings colours = LoadLiquidSettings(GameContentDir());
    const std::array<Color, 3> liquidBars{colours.red, colours.yellow, colours.blue};
    for (size_t k = 0; k < kLiquidIcons.size(); ++k)
        check.waters.push_back(BuildRow<CheckItem>(s, rows, "Water" + std::to_string(k), liquid,
                                                   kLiquidIcons[k], liquidBars[k]));
    for (size_t k = 0; k < kSeedIcons.size(); ++k)
        check.seeds.push_back(BuildRow<CheckSeedAndToppingItem>(
            s, rows, "Seed" + std::to_string(k), piece, kSeedIcons[k], kSeedBars[k]));
    for (size_t k = 0; k < kToppingIcons.size(); ++k)
        check.toppings.push_back(BuildRow<CheckSeedAndToppingItem>(
            s, rows, "Topping" + std::to_string(k), piece, kToppingIcons[k], kToppingBars[k]));
    check.rowPitch = kRowPitch;
}

// --- Level clear parts ------------------------------------------------------------------------

// A bar of the level clear screen, its top `top` below the panel's: the empty bar with its
// fill over it.
Node& ProgressBar(engine::Scene& s, Node& panel, const std::string& name, float top) {
    Node& bg = Element(s, name, &panel,
                       ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {-40, top}, {kClearBarWidth, kBar.y}));
    Picture(bg, "ui/bar_bg", false);
    Node& fill = Element(s, "Fill", &bg, ui::RectDef::Stretch());
    BarFill(fill, Color::White(), ui::FillOrigin::Left, 0);
    return bg;
}

// A point of the four-level bar: a dark disc, lit by its first child.
PointLevelClear* Point(engine::Scene& s, Node& bar, const std::string& name, float x, float size,
                       const char* lit, const char* glyph) {
    Node& n =
        Element(s, name, &bar, ui::RectDef::At({0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {size, size}));
    Picture(n, "ui/button_round_white");
    Node& on = Element(s, "Active", &n, ui::RectDef::Stretch());
    Picture(on, lit);
    if (glyph) {
        Label(s, "Glyph", &n, ui::RectDef::Stretch(0, 6, 0, 0),
              ui::TextDef{
                  .text = glyph, .fontSize = size * 0.55f, .bold = true, .color = kDarkPoint});
        Label(s, "Glyph", &on, ui::RectDef::Stretch(0, 6, 0, 0),
              ui::TextDef{.text = glyph, .fontSize = size * 0.55f, .bold = true});
    }
    on.SetActive(false);
    auto* point = n.AddComponent<PointLevelClear>();
    point->Add();
    return point;
}

engine::clips::Clip Entrance() {
    engine::clips::Clip clip("LevelClearIn");
    clip.Scale("Panel/ImgRank")
        .Key(0, 0)
        .Key(0.15f, 0)
        .Key(0.35f, 1.15f, engine::tween::Ease::OutQuad)
        .Key(0.45f, 1, engine::tween::Ease::InOutSine);
    clip.Event(0.35f, "LoadBarProg");
    clip.Event(0.5f, "LoadOutFit");
    clip.Event(0.6f, "SpawnCoin");
    return clip;
}

}  // namespace

UICheck* BuildCheckScreen(GameScene& scene, Node& parent) {
    engine::Scene& s = scene.engine.scene();
    Node& screen = Element(s, "Check", &parent, ui::RectDef::Stretch());
    screen.AddComponent<ScreenPop>();
    auto* check = screen.AddComponent<UICheck>();

    Label(s, "Caption", &screen,
          ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kCheckTitleTop}, {420, 56}),
          ui::TextDef{.text = "Your match", .fontSize = 42, .bold = true, .color = kBrown});
    check->percentText =
        Label(s, "PercentText", &screen,
              ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kCheckTitleTop - 56}, {300, 90}),
              ui::TextDef{.text = "0%", .fontSize = 80, .bold = true, .color = kCoral});

    Node& rows = Element(
        s, "Rows", &screen,
        ui::RectDef::At({0.5f, kCheckRowsAnchor}, {0.5f, 1}, {0, -kCheckRowsDrop}, kCheckRows));
    BuildRows(s, rows, *check);

    const ui::RectDef left = ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {-235, kButtonBottom}, kButton);
    const ui::RectDef right = ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {235, kButtonBottom}, kButton);
    const ui::RectDef centre = ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kButtonBottom}, kButton);
    check->retry = TextButton(s, &screen, "Retry", left, "RETRY", false, "check.retry");
    check->skip = TextButton(s, &screen, "Skip", right, "\u25B6 SKIP", true, "check.skip");
    check->next = TextButton(s, &screen, "Next", centre, "NEXT", true, "check.next");

    screen.SetActive(false);
    return check;
}

LevelClear* BuildLevelClearScreen(GameScene& scene, Node& parent) {
    engine::Scene& s = scene.engine.scene();
    Node& screen = Element(s, "LevelClear", &parent, ui::RectDef::Stretch());
    screen.AddComponent<ScreenPop>();
    auto* clear = screen.AddComponent<LevelClear>();
    auto* entrance = screen.AddComponent<engine::clips::Animation>();
    entrance->AddClip(Entrance());
    entrance->SetPlayOnEnable("LevelClearIn");

    // "LEVEL 07" at the top left, level with the coin counter.
    Label(s, "LevelCaption", &screen, ui::RectDef::At({0, 1}, {0, 0.5f}, {44, -86}, {200, 80}),
          ui::TextDef{.text = "LEVEL",
                      .fontSize = 52,
                      .bold = true,
                      .color = kBrown,
                      .hAlign = render::HAlign::Left});
    clear->levelTxt =
        Label(s, "LevelTxt", &screen, ui::RectDef::At({0, 1}, {0, 0.5f}, {238, -86}, {220, 110}),
              ui::TextDef{.text = "01",
                          .fontSize = 84,
                          .bold = true,
                          .color = kCoral,
                          .hAlign = render::HAlign::Left});

    Node& panel = Panel(s, "Panel", &screen,
                        ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kClearPanelTop}, kClearPanel));

    // The rank: badge on the left, its line, the reward and the offers on the right.
    auto at = [](Vec2 centre, Vec2 size) {
        return ui::RectDef::At({0.5f, 1}, {0.5f, 0.5f}, centre, size);
    };
    Node& badge = Element(s, "ImgRank", &panel, at({-260, -180}, kRankBadge));
    clear->imgRank = Picture(badge, "ranks/rank_B");
    clear->rankTxt = Label(s, "RankTxt", &panel, at({150, -84}, {520, 90}),
                           ui::TextDef{.text = "RANK",
                                       .fontSize = 76,
                                       .bold = true,
                                       .color = kBrown,
                                       .bestFit = true,
                                       .minFontSize = 40});
    clear->matchTxt = Label(s, "MatchTxt", &panel, at({150, -146}, {520, 50}),
                            ui::TextDef{.text = "0% match",
                                        .fontSize = 38,
                                        .bold = true,
                                        .color = kCoral,
                                        .bestFit = true,
                                        .minFontSize = 28});
    Node& reward = Element(s, "Reward", &panel, at({150, -208}, {520, 96}));
    Node& coin =
        Element(s, "RewardCoin", &reward, ui::RectDef::At({0.5f, 0.5f}, {-100, 0}, {84, 84}));
    Picture(coin, "bonus/coin");
    clear->rewardCoin = &coin;
    clear->coinTxt =
        Label(s, "CoinTxt", &reward, ui::RectDef::At({0.5f, 0.5f}, {0, 0.5f}, {-45, 0}, {300, 96}),
              ui::TextDef{.text = "0",
                          .fontSize = 72,
                          .bold = true,
                          .color = kBrown,
                          .hAlign = render::HAlign::Left});
    const ui::RectDef offer = at({150, -296}, kClaimButton);
    clear->claim = TextButton(s, &panel, "Claim", offer, "\u25B6 x5", true, "levelClear.claim");
    clear->chest = TextButton(s, &panel, "Chest", offer, "CHEST", true, "levelClear.chest");
    clear->claim->node().SetActive(false);
    clear->chest->node().SetActive(false);

    // The bars start under their captions, 350 left of the panel's centre.
    const float barLeft = -kClearBarWidth / 2 - 40;
    auto caption = [&](const char* name, const char* text, float top) {
        Label(s, name, &panel, ui::RectDef::At({0.5f, 1}, {0, 1}, {barLeft, top}, {600, 50}),
              ui::TextDef{.text = text,
                          .fontSize = 38,
                          .bold = true,
                          .color = kBrown,
                          .hAlign = render::HAlign::Left});
    };

    // The four-level bar: four points and the star level's marker at its end.
    caption("StarCaption", "Star level", -350);
    Node& levelBar = ProgressBar(s, panel, "LevelLoad", -408);
    clear->levelLoad = levelBar.GetComponentInChildren<SlicedFillImage>();
    for (int k = 0; k < 4; ++k)
        clear->points.push_back(Point(s, levelBar, "Point" + std::to_string(k),
                                      kClearBarWidth * static_cast<float>(2 * k + 1) / 8,
                                      kPointSize, "ui/tick", nullptr));
    clear->points.push_back(Point(s, levelBar, "Star", kClearBarWidth + 36 + kStarSize / 2,
                                  kStarSize, "ui/button_round", "\u2605"));

    // The ten-level bar: its percent, and the rare cup waiting at its end.
    caption("CupCaption", "Rare cup", -478);
    clear->percentTxt =
        Label(s, "PercentTxt", &panel,
              ui::RectDef::At({0.5f, 1}, {1, 1}, {barLeft + kClearBarWidth, -474}, {200, 56}),
              ui::TextDef{.text = "0%",
                          .fontSize = 44,
                          .bold = true,
                          .color = kCoral,
                          .hAlign = render::HAlign::Right});
    Node& outfitBar = ProgressBar(s, panel, "OutfitLoad", -536);
    clear->outfitLoad = outfitBar.GetComponentInChildren<SlicedFillImage>();
    Node& cup =
        Element(s, "RareCup", &outfitBar,
                ui::RectDef::At({1, 0.5f}, {0.5f, 0.5f}, {36 + kCupIcon.x / 2, 16}, kCupIcon));
    // The gold-trimmed cup, drawn like the cup in play: back, glass, shine.
    Picture(cup, "cups/cup_back");
    for (const char* art : {"cups/cup_10", "cups/cup_shine"})
        Picture(Element(s, art, &cup, ui::RectDef::Stretch()), art);

    clear->next = TextButton(s, &screen, "Next",
                             ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kButtonBottom}, kButton),
                             "NEXT", true, "levelClear.next");
    screen.SetActive(false);
    return clear;
}
