// The interface root, the screen anchors, the backgrounds, the popup layer, the coin counter,
// the rank stamp and the tween effects. Interface sizes are reference pixels (1080 wide).
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/levels/game_controller.h"
#include "game/levels/star_level.h"
#include "game/results/coins.h"
#include "game/results/level_clear.h"
#include "game/results/main_result.h"
#include "game/results/ui_check.h"
#include "game/scene/chest_popups.h"
#include "game/scene/decoration_screen.h"
#include "game/scene/game_scene.h"
#include "game/scene/popup_builders.h"
#include "game/scene/result_screens.h"
#include "game/scene/screen_anchors.h"
#include "game/scene/star_screens.h"
#include "game/screens/background_fit.h"
#include "game/screens/chest.h"
#include "game/screens/coin_sparkle.h"
#include "game/screens/decoration.h"
#include "game/screens/dim_under_popup.h"
#include "game/screens/effect_tween.h"
#include "game/screens/overlay_sprite.h"
#include "game/screens/safe_area_fitter.h"
#include "game/screens/screen_point.h"
#include "game/screens/screen_pop.h"
#include "game/screens/setting.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/simulation/pool_item.h"
#include "game/state/content_loader.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace render = engine::render;

namespace {

// --- Look -----------------------------------------------------------------------------------
const Color kBrown = Color::FromHex("#5A3E36");
const Color kFailText = Color::FromHex("#D9342B");
// The alpha of 0.55 leaves the game partly visible behind an open popup.
const Color kBackdrop{0.18f, 0.10f, 0.08f, 0.55f};
const Color kGlint = Color::FromHex("#FFE7A0");
const Color kShadow{0.35f, 0.22f, 0.18f, 0.25f};
constexpr int kBackgroundLayer = 0;  // "sorting.background" of scene.json
constexpr int kShadowLayer = 70;     // with the bonuses

// --- Coin counter, top right of the safe area -------------------------------------------------
constexpr float kCoinMargin = 36;
constexpr Vec2 kCoinPill{270, 100};
constexpr float kCoinIconSize = 84;
// BuildCoins places the icon and works out the pill's pivot from this one value, so moving the
// icon keeps the landing point on it.
constexpr float kCoinIconX = 52;  // icon centre from the pill's left edge
constexpr float kCoinFont = 50;
// Coins land 0.7 world units left of the counter's target (EffectTween::CoinLanding).
constexpr float kLandingOffset = 0.7f;
// Flying coins: world units at scale 1 (they fly at 0.5 to 0.8 and shrink to 0.1 on landing).
constexpr Vec2 kFlyingCoin{0.62f, 0.62f};
constexpr int kGlints = 6;
constexpr Vec2 kGlintSize{0.14f, 0.14f};

// --- Rank stamp, over the pipe, a little right of centre ------------------------------------
constexpr Vec2 kStampPos{150, 330};
constexpr Vec2 kStampSize{420, 420};
constexpr float kStampTilt = -10;  // degrees
constexpr float kStampFromScale = 1.5f;

// Fills the parent with no insets. The scene holds the node, so callers can keep the address of
// the returned reference, as BuildScreens does for hudRoot and uiTop.
Node& Stretch(engine::Scene& s, const std::string& name, Node* parent) {
    return ui::CreateElement(s, name, parent, ui::RectDef::Stretch());
}

// A hidden full-screen element for a screen or popup; its contents come with the screen.
Node& HiddenScreen(engine::Scene& s, const std::string& name, Node* parent) {
    Node& n = Stretch(s, name, parent);
    n.AddComponent<ScreenPop>();
    // The node is already inactive when it is returned, so the builder that fills it works on a
    // hidden node.
    n.SetActive(false);
    return n;
}

// Turns the loaded positions into nodes under one ScreenPoint holder, so other code can refer to a
// place by node. The result goes into scene.screenPoint, which BuildScreens later copies to the UI
// root, so this has to run before that copy.
void BuildAnchors(GameScene& scene, const ScreenAnchors& a) {
    engine::Scene& s = scene.engine.scene();
    Node& holder = s.CreateNode("ScreenPoint", scene.world);
    auto* points = holder.AddComponent<ScreenPoint>();
    auto point = [&](const char* name, Vec3 at) {
        Node& n = s.CreateNode(name, &holder);
        n.SetPosition(at);
        return &n;
    };
    points->gobPoint = point("gobPoint", a.gobPoint);
    points->miniGobPoint = point("miniGobPoint", a.miniGobPoint);
    points->spawnerWater = point("spawnerWater", a.spawnerWater);
    points->losePointGob = point("losePointGob", a.losePointGob);
    points->losePointMiniGob = point("losePointMiniGob", a.losePointMiniGob);
    points->gobPointWin = point("gobPointWin", a.gobPointWin);
    scene.screenPoint = points;
}

// Needs scene.gameController to be set already, because both backgrounds go straight into its
// bgSwitch array: slot 0 holds the play picture, slot 1 the result picture. Only slot 0 starts
// active.
void BuildBackgrounds(GameScene& scene) {
    engine::Scene& s = scene.engine.scene();
    auto bg = [&](const char* name, const char* art, int order) {
        Node& n = s.CreateNode(name, scene.world);
        n.AddComponent<render::Sprite>(
            render::SpriteDef{.art = art, .sortingLayer = kBackgroundLayer, .sortingOrder = order});
        // The sprite gets no size of its own, unlike the shadow below; fitting it is left to this
        // component.
        n.AddComponent<BackgroundFit>();
        return &n;
    };
    GameController* gc = scene.gameController;
    // The result background fades in over the play one, so it draws above it.
    gc->bgSwitch[0] = bg("BackgroundPlay", "scene/background_play", -100);
    gc->bgSwitch[1] = bg("BackgroundResult", "scene/background_result", -99);
    gc->bgSwitch[1]->SetActive(false);
}

// Hangs the shadow under the EffectTween node but keeps the coin glint apart from it, then
// publishes the component in scene.effectTween once both are attached.
void BuildEffects(GameScene& scene) {
    engine::Scene& s = scene.engine.scene();
    Node& fx = s.CreateNode("EffectTween", scene.managers);
    auto* effects = fx.AddComponent<EffectTween>();

    Node& shadow = s.CreateNode("Shadow", &fx);
    shadow.AddComponent<render::Sprite>(render::SpriteDef{.art = "bonus/bubble",
                                                          .size = {0.8f, 0.3f},
                                                          .color = kShadow,
                                                          .sortingLayer = kShadowLayer});
    // At zero scale the shadow is invisible although its node is active; it appears once something
    // gives it a scale.
    shadow.SetLocalScale({0, 0, 0});
    effects->shadow = &shadow;

    // The glint lives at the root: it must keep playing over result screens and level loads.
    Node& glint = s.CreateNode("CoinEffect");
    effects->coinEffect = glint.AddComponent<CoinSparkle>();
    // All the glints are made up front and left inactive, so nothing shows until one is switched
    // on.
    for (int i = 0; i < kGlints; ++i) {
        Node& g = s.CreateNode("Glint" + std::to_string(i), &glint);
        g.AddComponent<OverlaySprite>("bonus/bubble", kGlintSize, kGlint);
        g.SetActive(false);
    }
    scene.effectTween = effects;
}

// The counter's target node is its pill, pivoted so the landing point 0.7 world units left of
// it falls on the coin icon. Reference pixels per world unit follow the screen's aspect.
Coins* BuildCoins(GameScene& scene, Node& layer) {
    engine::Engine& e = scene.engine;
    engine::Scene& s = e.scene();
    // The canvas has a fixed width of 1080, so its height depends only on the aspect: screens of
    // 1080x1920 and 720x1280 both give 1920. The max avoids a division by zero if the width is
    // reported as 0.
    const float canvasHeight =
        ui::kReferenceWidth * static_cast<float>(e.screenHeight()) / std::max(1, e.screenWidth());
    // Takes the view as ten world units tall, so a canvas height of 1920 gives 192 reference
    // pixels per unit.
    const float refPerUnit = canvasHeight / 10;
    // The pivot is placed so that stepping 0.7 units left of it reaches the icon's centre. At 192
    // pixels per unit the step is 134.4, so the pivot lies 52 + 134.4 = 186.4 from the left edge,
    // or about 0.69 of the width. On very tall screens, above about 311 pixels per unit, the clamp
    // holds it at the right edge and the landing point falls left of the icon.
    const float pivotX =
        std::clamp((kCoinIconX + kLandingOffset * refPerUnit) / kCoinPill.x, 0.0f, 1.0f);
    // Cancels the pivot's effect on the layout: whatever pivotX is, the pill's right edge stays 36
    // from the safe area's edge. With a pivot of 0.69, x is about -36 - 83.6 = -119.6, and the
    // remaining 83.6 of the pill reaches back to -36.
    const Vec2 at{-kCoinMargin - kCoinPill.x * (1 - pivotX), -kCoinMargin - kCoinPill.y / 2};
    Node& pill = ui::CreateElement(s, "Coins", &layer,
                                   ui::RectDef::At({1, 1}, {pivotX, 0.5f}, at, kCoinPill));
    pill.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/button_secondary", .border = {40, 40, 40, 40}, .raycastTarget = false});
    auto* coins = pill.AddComponent<Coins>();

    Node& icon = ui::CreateElement(
        s, "Icon", &pill,
        ui::RectDef::At({0, 0.5f}, {0.5f, 0.5f}, {kCoinIconX, 0}, {kCoinIconSize, kCoinIconSize}));
    icon.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "bonus/coin", .preserveAspect = true, .raycastTarget = false});
    // The text starts 12 past the icon's right edge: 52 + 42 + 12 = 106. With 24 kept free on the
    // right, 140 of the pill's 270 is left for the number, hence the best fit down to size 30.
    const float textLeft = kCoinIconX + kCoinIconSize / 2 + 12;
    Node& number =
        ui::CreateElement(s, "CoinText", &pill, ui::RectDef::Stretch(textLeft, 8, 24, 8));
    coins->coinText = number.AddComponent<ui::Text>(ui::TextDef{.text = "0",
                                                                .fontSize = kCoinFont,
                                                                .bold = true,
                                                                .color = kBrown,
                                                                .hAlign = render::HAlign::Left,
                                                                .bestFit = true,
                                                                .minFontSize = 30});
    // The target is the pill's pivot, not its centre, so changing the pivot here also changes
    // where the coins fly.
    coins->pos = &pill;
    // The coin layer draws above the popup backdrop, which therefore cannot darken the pill; the
    // pill carries its own component for that.
    pill.AddComponent<DimUnderPopup>();

    // A template kept under scene.templates, apart from the counter itself. Its size is in world
    // units: at a flying scale of 0.5 it is 0.31 across.
    Node& coin = s.CreateNode("FlyingCoin", scene.templates);
    coin.AddComponent<OverlaySprite>("bonus/coin", kFlyingCoin);
    coin.AddComponent<PlainPoolItem>();
    coins->coin = &coin;

    // The game controller, the scene and the caller all get the same component, so gameController
    // must exist before this runs.
    scene.gameController->coinsHolder = coins;
    scene.coins = coins;
    return coins;
}

// Builds the stamp hidden and stores it in scene.mainResult, which is why BuildScreens can ignore
// the return value. Both texts are children of the stamp, so they tilt and scale with it.
MainResult* BuildStamp(GameScene& scene, Node& layer) {
    engine::Scene& s = scene.engine.scene();
    Node& stamp = ui::CreateElement(s, "MainResult", &layer,
                                    ui::RectDef::At({0.5f, 0.5f}, kStampPos, kStampSize));
    stamp.SetLocalRotation(kStampTilt);
    stamp.AddComponent<ui::Image>(ui::ImageDef{.sprite = "ui/stamp", .raycastTarget = false});
    auto* result = stamp.AddComponent<MainResult>();
    result->normal = kBrown;
    result->fail = kFailText;
    auto* pop = stamp.AddComponent<ScreenPop>();
    // A starting scale above 1 makes the stamp come down from a larger size: 420 * 1.5 = 630
    // across at first.
    pop->fromScale = kStampFromScale;
    pop->inSeconds = 0.2f;
    pop->outSeconds = 0.15f;
    // Inside the stamp's white disc (radius 150): 220 wide is the chord at the text's top edge.
    Node& type =
        ui::CreateElement(s, "TypeTxt", &stamp, ui::RectDef::At({0.5f, 0.5f}, {0, 42}, {220, 100}));
    result->typeTxt = type.AddComponent<ui::Text>(ui::TextDef{.text = "Rank",
                                                              .fontSize = 68,
                                                              .bold = true,
                                                              .color = kBrown,
                                                              .bestFit = true,
                                                              .minFontSize = 40});
    Node& info = ui::CreateElement(s, "InfoTxt", &stamp,
                                   ui::RectDef::At({0.5f, 0.5f}, {0, -52}, {250, 100}));
    result->infoTxt = info.AddComponent<ui::Text>(ui::TextDef{.text = "",
                                                              .fontSize = 38,
                                                              .bold = false,
                                                              .color = kBrown,
                                                              .bestFit = true,
                                                              .minFontSize = 28,
                                                              .wrap = true});
    stamp.SetActive(false);
    scene.mainResult = result;
    return result;
}

// Puts all popups in one layer with a shared backdrop. The backdrop is created before the panel so
// that it draws beneath every popup.
UIPopup* BuildPopups(GameScene& scene, Node& canvas) {
    engine::Scene& s = scene.engine.scene();
    Node& layer = Stretch(s, "UIPopup", &canvas);
    auto* popup = layer.AddComponent<UIPopup>();
    Node& backdrop = Stretch(s, "Backdrop", &layer);
    backdrop.AddComponent<ui::Image>(ui::ImageDef{.color = kBackdrop});  // takes every press
    auto* dim = backdrop.AddComponent<ScreenPop>();
    // A starting scale of 1 keeps the backdrop covering the whole canvas while it fades; a smaller
    // one would bare the edges.
    dim->fromScale = 1;
    dim->fade = true;
    Node& panel = Stretch(s, "Panel", &layer);
    // Only the panel is fitted to the safe area. The backdrop stays outside it, so the dimming
    // reaches the screen's edges.
    panel.AddComponent<SafeAreaFitter>();
    // Child order is draw order: the lid popup opens over the chest.
    popup->decoration = BuildDecoration(scene, HiddenScreen(s, "Decoration", &panel));
    popup->setting = BuildSettingPopup(s, panel);
    popup->removeAds = BuildRemoveAdsPopup(s, panel);
    popup->chest = BuildChestPopup(scene, panel);
    popup->unclockRareCup = BuildRareOfferPopup(s, panel);
    popup->unclockLid = BuildUnclockLidPopup(scene, panel);
    // Hiding the layer also hides the backdrop, which would otherwise take the presses meant for
    // the play layer.
    layer.SetActive(false);
    return popup;
}

}  // namespace

// Builds everything in dependency order: the world nodes first, then the canvas, whose children
// are created from back to front. Moving a block changes what covers what. The scene's managers,
// world, templates and gameController must be in place before the call.
void BuildScreens(GameScene& scene) {
    engine::Engine& e = scene.engine;
    engine::Scene& s = e.scene();
    const ScreenAnchors anchors = LoadScreenAnchors(e, GameContentDir());
    BuildAnchors(scene, anchors);
    BuildBackgrounds(scene);
    BuildEffects(scene);

    Node& canvas = ui::CreateCanvas(s, "UI");
    scene.uiCanvas = &canvas;
    auto* root = canvas.AddComponent<UI>();
    root->screenPoint = scene.screenPoint;
    scene.ui = root;

    // Play layer: the HUD, the stamp over it, then the result screens.
    Node& safe = Stretch(s, "SafeArea", &canvas);
    safe.AddComponent<SafeAreaFitter>();
    // Left empty here. As the first child of the safe area, it keeps whatever is added to it under
    // the stamp and the result screens.
    scene.hudRoot = &Stretch(s, "Hud", &safe);
    BuildStamp(scene, safe);
    Node& screensNode = Stretch(s, "UIGamePlay", &safe);
    auto* screens = screensNode.AddComponent<UIGamePlay>();
    screens->check = BuildCheckScreen(scene, screensNode);
    screens->levelClear = BuildLevelClearScreen(scene, screensNode);
    // Must follow the levelClear assignment: BuildStarScreens sets leadsToStarLevel on that screen
    // and silently skips it when the pointer is still null.
    BuildStarScreens(scene, screensNode, *screens);
    root->gamePlay = screens;

    root->popup = BuildPopups(scene, canvas);
    // The ten-level bar and the mystery box both open the rare offer.
    screens->levelClear->opensRareCup = true;
    // starLevel is filled in by BuildStarScreens, so these flags can be set only after that call.
    screens->starLevel->opensRareCup = true;

    // Coins sit over the popup layer: the shop shows its prices against them.
    Node& coinLayer = Stretch(s, "CoinLayer", &canvas);
    coinLayer.AddComponent<SafeAreaFitter>();
    BuildCoins(scene, coinLayer);

    // The last child of the canvas, so its contents draw over the popups and the coin counter.
    scene.uiTop = &Stretch(s, "Top", &canvas);
}
