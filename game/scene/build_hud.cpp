// The main HUD: top bar (settings, shop, remove-ads, lid counter, level label, keys), the pour
// row along the bottom, the check and empty-cup buttons and the guide lines beside the cup.
// Sizes are reference pixels (1080 wide, y up); every screen shape keeps these distances from
// its safe area's edges, and the cup's neighbours follow the cup's anchor in the world.
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/scene/game_scene.h"
#include "game/scene/pour_buttons.h"
#include "game/scene/screen_anchors.h"
#include "game/screens/first_play_hint.h"
#include "game/screens/hud_row.h"
#include "game/screens/screen_point.h"
#include "game/screens/star_wave_label.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/world_anchor.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/key_holder.h"
#include "game/state/game_manager.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;

namespace {

const Color kBrown = Color::FromHex("#5A3E36");

// --- Top bar: round buttons from the top-left corner of the safe area -------------------------
constexpr float kMargin = 36;
constexpr float kTopButton = 140;
constexpr float kTopGap = 20;
constexpr float kTopIcon = 78;
// The lid counter sits under the shop button it belongs to.
// The pill's art keeps a clear edge round its face: the label stays inside that face, and the
// pill ends above the preview cup's rim.
// The first-play hints: bubble and pointer together.
// Low enough to fit, with its pulse, between the cup's base and the pour buttons.
constexpr Vec2 kHintSize{310, 108};
const Color kHintPointer = Color::FromHex("#FF7A59");
constexpr Vec2 kLidPill{196, 58};
constexpr float kLidFont = 34;
// The level label: top centre, a little right so it clears the shop row. On a short safe area
// the pump's tube passes behind it, so it sits on a plate like the coin counter beside it.
constexpr Vec2 kLevelPos{80, -40};
constexpr Vec2 kLevelSize{240, 96};
constexpr float kLevelFont = 64;
constexpr Vec2 kLevelPlate{220, 100};
// Keys: under the coin counter (its pill is 100 high at the same margin).
constexpr float kKeyTop = kMargin + 100 + 20;
constexpr float kKeySize = 76;
constexpr float kKeyGap = 8;
constexpr int kKeySlots = 3;
// Hidden debug buttons, invisible, under the keys.
constexpr Vec2 kHiddenSize{120, 90};
constexpr float kHiddenTop = kKeyTop + kKeySize + 20;

// --- Pour row along the bottom ---------------------------------------------------------------
// 24 px from the bottom edge and 180 high at most: below the spill plane's art (at 247 px on a
// 9:16 screen), and with seven buttons each still gets 140.
constexpr float kRowBottom = 24;
constexpr float kRowInset = 12;
constexpr float kRowSpacing = 12;

// --- Beside the cup (offsets from gobPoint, the bottom of the cup's inside) ------------------
// The cup's art frame is 422 px wide at 1080x1920, its glass (the rim, x 40..360 of the 400 art)
// ends 169 px either side of its centre; both grow with the cup's screen scale.
constexpr float kCupHalfWidth = 169;
constexpr float kSideButton = 180;
constexpr Vec2 kCheckOffset{372, 60};
constexpr Vec2 kCancelOffset{-372, 60};
// Guide lines just left of the glass, line 0 nearest to it. Their full length is the level of a
// whole (100 %) drink: 70 drops, three quarters of the cup's 507 px inside.
constexpr float kLineWidth = 16;
constexpr float kLineGap = 6;
constexpr float kLineHeight = 380;
constexpr int kLineCount = 3;
constexpr float kLineClearance = 4;

Node& RoundButton(engine::Scene& s, Node* parent, const std::string& name, const ui::RectDef& rect,
                  const std::string& face, const std::string& icon, float iconSize,
                  const std::string& id) {
    Node& n = ui::CreateElement(s, name, parent, rect);
    n.AddComponent<ui::Image>(ui::ImageDef{.sprite = face, .preserveAspect = true});
    n.AddComponent<ui::Button>(id);
    // The round art's disc sits 4/180 above its frame's centre.
    const float lift = rect.sizeDelta.y * 4 / 180;
    Node& art = ui::CreateElement(s, "Icon", &n,
                                  ui::RectDef::At({0.5f, 0.5f}, {0, lift}, {iconSize, iconSize}));
    art.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = icon, .preserveAspect = true, .raycastTarget = false});
    return n;
}

ui::RectDef TopLeft(float x, float y, Vec2 size) {
    return ui::RectDef::At({0, 1}, {0, 1}, {x, -y}, size);
}

ui::RectDef TopRight(float x, float y, Vec2 size) {
    return ui::RectDef::At({1, 1}, {1, 1}, {-x, -y}, size);
}

ui::Button* HiddenButton(engine::Scene& s, Node* parent, const std::string& name,
                         const ui::RectDef& rect, const std::string& id) {
    Node& n = ui::CreateElement(s, name, parent, rect);
    n.AddComponent<ui::Image>(ui::ImageDef{.color = Color::Clear()});
    return n.AddComponent<ui::Button>(id);
}

void BuildTopBar(engine::Scene& s, Node& hud, UIMain& main) {
    const Vec2 size{kTopButton, kTopButton};
    float x = kMargin;
    main.setting =
        RoundButton(s, &hud, "Setting", TopLeft(x, kMargin, size), "ui/button_round_white",
                    "ui/icon_settings", kTopIcon, "main.setting")
            .GetComponent<ui::Button>();
    x += kTopButton + kTopGap;
    const float shopCentre = x + kTopButton / 2;
    main.decoration =
        RoundButton(s, &hud, "Decoration", TopLeft(x, kMargin, size), "ui/button_round_white",
                    "ui/icon_shop", kTopIcon, "main.decoration")
            .GetComponent<ui::Button>();
    x += kTopButton + kTopGap;
    main.noAds = RoundButton(s, &hud, "NoAds", TopLeft(x, kMargin, size), "ui/button_round_white",
                             "ui/icon_noads", kTopIcon, "main.noAds")
                     .GetComponent<ui::Button>();
    UIMain* m = &main;
    main.noAds->onClick.AddListener([m] { m->NoAds(); });

    Node& lids = ui::CreateElement(
        s, "TotalLid", &hud,
        ui::RectDef::At({0, 1}, {0.5f, 1}, {shopCentre, -(kMargin + kTopButton + 2)}, kLidPill));
    lids.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/button_secondary", .border = {32, 32, 32, 32}, .raycastTarget = false});
    Node& lidText = ui::CreateElement(s, "Text", &lids, ui::RectDef::Stretch(26, 10, 26, 8));
    main.totalLid = lidText.AddComponent<ui::Text>(ui::TextDef{
        .text = "00/50", .fontSize = kLidFont, .bold = true, .color = kBrown, .bestFit = true});

    Node& plate = ui::CreateElement(
        s, "LevelPlate", &hud,
        ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {kLevelPos.x, -kMargin}, kLevelPlate));
    plate.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/button_secondary", .border = {40, 40, 40, 40}, .raycastTarget = false});
    // A star level counts its drinks on the plate instead of the level number.
    Node& wave = ui::CreateElement(s, "StarWave", &plate, ui::RectDef::Stretch(16, 10, 16, 6));
    plate.AddComponent<StarWaveLabel>()->label = wave.AddComponent<ui::Text>(ui::TextDef{
        .text = "", .fontSize = kLevelFont, .bold = true, .color = kBrown, .bestFit = true});
    wave.SetActive(false);
    Node& level = ui::CreateElement(s, "LevelTxt", &hud,
                                    ui::RectDef::At({0.5f, 1}, {0.5f, 1}, kLevelPos, kLevelSize));
    main.levelTxt = level.AddComponent<ui::Text>(ui::TextDef{
        .text = "l 00", .fontSize = kLevelFont, .bold = true, .color = kBrown, .bestFit = true});
    // Tapping the label is the level skip of the debug build.
    level.AddComponent<ui::Image>(ui::ImageDef{.color = Color::Clear()});
    main.hiddenLevel = level.AddComponent<ui::Button>("main.hiddenLevel");

    const float keysWidth = kKeySlots * kKeySize + (kKeySlots - 1) * kKeyGap;
    Node& keys =
        ui::CreateElement(s, "KeyHolder", &hud, TopRight(kMargin, kKeyTop, {keysWidth, kKeySize}));
    for (int i = 0; i < kKeySlots; ++i) {
        Node& slot =
            ui::CreateElement(s, "Key" + std::to_string(i), &keys,
                              ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {i * (kKeySize + kKeyGap), 0},
                                              {kKeySize, kKeySize}));
        slot.AddComponent<ui::Image>(ui::ImageDef{
            .sprite = "bonus/key_slot_empty", .preserveAspect = true, .raycastTarget = false});
    }
    main.keyHolder = keys.AddComponent<KeyHolder>();
    main.keyHolder->Add();

    main.hiddenStarLevel =
        HiddenButton(s, &hud, "HiddenStarLevel", TopRight(kMargin, kHiddenTop, kHiddenSize),
                     "main.hiddenStarLevel");
    main.hiddenPassStar =
        HiddenButton(s, &hud, "HiddenPassStar",
                     TopRight(kMargin + kHiddenSize.x + kTopGap, kHiddenTop, kHiddenSize),
                     "main.hiddenPassStar");
}

void BuildPourRow(GameScene& scene, Node& hud, UIMain& main) {
    engine::Scene& s = scene.engine.scene();
    Node& row = ui::CreateElement(s, "PourRow", &hud,
                                  ui::RectDef{.anchorMin = {0, 0},
                                              .anchorMax = {1, 0},
                                              .pivot = {0.5f, 0},
                                              .anchoredPosition = {0, kRowBottom},
                                              .sizeDelta = {-2 * kRowInset, kPourButtonSize}});
    auto* layout = row.AddComponent<HudRow>();
    layout->spacing = kRowSpacing;
    layout->artSize = kPourButtonSize;
    for (int t = 0; t < kTypeButtonCount; ++t) {
        const auto type = static_cast<TypeButton>(t);
        Node& b = CreatePourButton(s, &row, type, PourButtonIcon(type), PourButtonId(type));
        auto* button = b.GetComponent<ui::Button>();
        switch (GroupOf(type)) {
            case PourGroup::Liquid:
                main.waterGroup.push_back(button);
                break;
            case PourGroup::Seed:
                main.seedGroup.push_back(button);
                break;
            case PourGroup::Topping:
                main.toppingGroup.push_back(button);
                break;
        }
        if (GroupOf(type) != PourGroup::Liquid) b.SetActive(false);
    }
}

// A point on the cup where its inside's bottom is (gobPoint while the cup is at home), so what
// stands on it turns and travels with the cup.
Node* CupBottomMark(GameScene& scene) {
    GameController* gc = scene.gameController;
    if (!gc || !gc->GobGroup) return nullptr;
    Node& cup = gc->GobGroup->node();
    Node& mark = scene.engine.scene().CreateNode("BottomMark", &cup);
    mark.SetLocalPosition({0, -GobController::kHomeAboveBottom, 0});
    return &mark;
}

void BuildCupSide(GameScene& scene, Node& hud, UIMain& main) {
    engine::Scene& s = scene.engine.scene();
    Node* cupBottom = scene.screenPoint ? scene.screenPoint->gobPoint : nullptr;
    const ui::RectDef side =
        ui::RectDef::At({0, 0}, {0.5f, 0.5f}, {0, 0}, {kSideButton, kSideButton});

    Node& check =
        RoundButton(s, &hud, "Check", side, "ui/button_round", "ui/icon_check", 104, "main.check");
    check.AddComponent<WorldAnchor>(cupBottom, kCheckOffset);
    main.check = check.GetComponent<ui::Button>();

    Node& cancel = CreateCancelButton(s, &hud, side);
    cancel.AddComponent<WorldAnchor>(cupBottom, kCancelOffset);

    // How much bigger the cup shows in reference pixels than at 1080x1920 (more than 1 where
    // insets widen the safe area's aspect).
    const SafeWorld safe = SafeWorldOf(scene.engine);
    const float cupPixels = safe.cupScale / (192 * safe.unitsPerRefPixel);
    const float lineHeight = kLineHeight * cupPixels;
    const float linesWidth = kLineCount * kLineWidth + (kLineCount - 1) * kLineGap;
    Node& lines = ui::CreateElement(
        s, "LineColors", &hud, ui::RectDef::At({0, 0}, {1, 0}, {0, 0}, {linesWidth, lineHeight}));
    // The lines are marks on the glass: they tip and travel with the cup.
    const Vec2 beside{-(kCupHalfWidth * cupPixels + kLineClearance), 0};
    if (Node* mark = CupBottomMark(scene))
        lines.AddComponent<WorldAnchor>(mark, beside, /*turnWithTarget=*/true);
    else
        lines.AddComponent<WorldAnchor>(cupBottom, beside);
    for (int j = 0; j < kLineCount; ++j) {
        Node& line =
            ui::CreateElement(s, "Line" + std::to_string(j), &lines,
                              ui::RectDef::At({1, 0}, {1, 0}, {-j * (kLineWidth + kLineGap), 0},
                                              {kLineWidth, lineHeight}));
        main.lineColors.push_back(
            line.AddComponent<ui::Image>(ui::ImageDef{.sprite = "ui/line_guide",
                                                      .fillMethod = ui::FillMethod::Vertical,
                                                      .fillOrigin = ui::FillOrigin::Bottom,
                                                      .fillAmount = 0,
                                                      .raycastTarget = false}));
        line.SetActive(false);
    }
}

// A coral bubble with its words and a pointer under it, the bubble's bottom `pivotX` of its
// width along from the left standing over the top centre of its button.
Node& HintBubble(engine::Scene& s, Node& parent, const std::string& name, const char* words,
                 float pivotX) {
    Node& hint = ui::CreateElement(s, name, &parent,
                                   ui::RectDef::At({0.5f, 1}, {pivotX, 0}, {0, 4}, kHintSize));
    Node& bubble = ui::CreateElement(s, "Bubble", &hint, ui::RectDef::Stretch(0, 36, 0, 0));
    bubble.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/button_primary", .border = {48, 48, 48, 48}, .raycastTarget = false});
    Node& text = ui::CreateElement(s, "Text", &bubble, ui::RectDef::Stretch(20, 10, 20, 6));
    text.AddComponent<ui::Text>(ui::TextDef{
        .text = words, .fontSize = 44, .bold = true, .bestFit = true, .minFontSize = 28});
    Node& pointer = ui::CreateElement(s, "Pointer", &hint,
                                      ui::RectDef::At({pivotX, 0}, {0.5f, 0}, {0, 0}, {60, 44}));
    pointer.AddComponent<ui::Text>(
        ui::TextDef{.text = "\u25BC", .fontSize = 44, .bold = true, .color = kHintPointer});
    hint.SetActive(false);
    return hint;
}

void BuildFirstPlayHint(engine::Scene& s, Node& hud, UIMain& main) {
    auto* hint = hud.AddComponent<FirstPlayHint>();
    hint->waterGroup = main.waterGroup;
    hint->pourHint = &HintBubble(s, hud, "PourHint", "Hold to pour", 0.5f);
    // The check button sits at the right edge: its bubble reaches a little left, clear of the cup.
    if (main.check)
        hint->checkHint = &HintBubble(s, main.check->node(), "CheckHint", "Tap to check", 0.55f);
}

}  // namespace

void BuildHud(GameScene& scene) {
    engine::Scene& s = scene.engine.scene();
    Node* parent = scene.hudRoot;
    Node& hud = ui::CreateElement(s, "UIMain", parent, ui::RectDef::Stretch());
    auto* main = hud.AddComponent<UIMain>();

    BuildTopBar(s, hud, *main);
    BuildPourRow(scene, hud, *main);
    BuildCupSide(scene, hud, *main);

    BuildFirstPlayHint(s, hud, *main);

    main->mainResult = scene.mainResult;
    if (scene.coins) main->coinText = scene.coins->coinText;

    if (scene.ui && scene.ui->gamePlay) {
        UIGamePlay* screens = scene.ui->gamePlay;
        screens->main = main;
        screens->waterGroup = main->waterGroup;
        screens->seedGroup = main->seedGroup;
        screens->toppingGroup = main->toppingGroup;
    }
    if (GameManager* gm = scene.gameManager) {
        gm->onTotalLidChanged = [main] { main->GetTotalLid(); };
        gm->onHideAllLineColor = [main] { main->HideAllLineColor(); };
    }
    scene.uiMain = main;
}
