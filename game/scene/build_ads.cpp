/*
 * Builds the ads part of the scene: a local network, a canvas with a full-screen card and a banner
 * strip, and the ManagerAds that uses them. BuildAds loads the settings once and applies them to
 * both the network and the manager. BuildCard and BuildBanner create their elements inactive and
 * hand them to the network through its views. The finished manager is passed on in
 * scene.managerAds.
 */
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_settings.h"
#include "game/ads/local_ad_network.h"
#include "game/ads/manager_ads.h"
#include "game/scene/game_scene.h"
#include "game/state/content_loader.h"

namespace {
namespace ui = engine::ui;
using engine::Color;
using engine::Node;

// Above every screen, popup and flying coin of the game.
constexpr int kAdsCanvasOrder = ui::UiSystem::kTopCanvasOrder;
// The last pair is the alpha: E0 is 224 of 255, about 88% opaque, so the game still shows faintly
// behind the card.
const Color kBackdrop = Color::FromHex("#2B1D19E0");
const Color kBrown = Color::FromHex("#5A3E36");
const Color kCoral = Color::FromHex("#FF7A59");

// The full-screen card an interstitial or a rewarded video plays on.
void BuildCard(engine::Scene& s, Node& canvas, LocalAds::AdViews& views) {
    Node& card = ui::CreateElement(s, "Card", &canvas, ui::RectDef::Stretch());
    card.AddComponent<ui::Image>(ui::ImageDef{.color = kBackdrop});  // swallows every press
    Node& panel =
        ui::CreateElement(s, "Panel", &card, ui::RectDef::At({0.5f, 0.5f}, {0, 0}, {900, 1100}));
    // Pictures that only decorate are taken out of the raycast, here and in the banner; the
    // backdrop, the close button and the banner's own picture stay in it.
    panel.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/panel", .border = {48, 48, 48, 48}, .raycastTarget = false});
    // Anchor and pivot are both the panel's top left corner, so with y up {60, -60} puts the tag's
    // corner 60 in and 60 down.
    Node& tag =
        ui::CreateElement(s, "Tag", &panel, ui::RectDef::At({0, 1}, {0, 1}, {60, -60}, {120, 60}));
    tag.AddComponent<ui::Image>(ui::ImageDef{.color = kCoral, .raycastTarget = false});
    Node& tagText = ui::CreateElement(s, "Text", &tag, ui::RectDef::Stretch());
    tagText.AddComponent<ui::Text>(ui::TextDef{.text = "Ad", .fontSize = 36, .bold = true});
    Node& title =
        ui::CreateElement(s, "Title", &panel, ui::RectDef::At({0.5f, 1}, {0, -220}, {780, 120}));
    // The views hold plain pointers to components that belong to their nodes, so they are good
    // only as long as the canvas lives.
    views.cardTitle = title.AddComponent<ui::Text>(
        ui::TextDef{.text = "Advert", .fontSize = 72, .bold = true, .color = kBrown});
    Node& art =
        ui::CreateElement(s, "Art", &panel, ui::RectDef::At({0.5f, 0.5f}, {0, 40}, {300, 300}));
    art.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "bonus/coin", .preserveAspect = true, .raycastTarget = false});
    Node& countdown =
        ui::CreateElement(s, "Countdown", &panel, ui::RectDef::At({0.5f, 0}, {0, 330}, {780, 90}));
    views.cardCountdown = countdown.AddComponent<ui::Text>(
        ui::TextDef{.text = "", .fontSize = 56, .bold = true, .color = kCoral});
    // Offsets run from the panel's bottom edge to the element's centre: the button covers 90 to
    // 230 and the countdown 285 to 375, which leaves 55 between them.
    Node& close =
        ui::CreateElement(s, "Close", &panel, ui::RectDef::At({0.5f, 0}, {0, 160}, {420, 140}));
    close.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/button_primary", .border = {48, 48, 48, 48}});
    views.cardClose = close.AddComponent<ui::Button>("ads.close");
    Node& closeText = ui::CreateElement(s, "Text", &close, ui::RectDef::Stretch(0, 10, 0, 0));
    closeText.AddComponent<ui::Text>(ui::TextDef{.text = "Close", .fontSize = 52, .bold = true});
    // Nothing in this function shows the card again; that is left to the holder of views.card.
    card.SetActive(false);
    views.card = &card;
}

// The banner strip at the bottom of the safe area.
void BuildBanner(engine::Scene& s, Node& safe, const AdsSettings& settings,
                 LocalAds::AdViews& views) {
    const bool smart = settings.manager.bannerType == BannerType::SmartBanner;
    // Between anchors at 0 and 1 sizeDelta is added to the parent's width, so a smart banner with
    // 0 spans the whole safe area. Any other type takes the fixed bannerWidth.
    const ui::RectDef rect =
        smart ? ui::RectDef{.anchorMin = {0, 0},
                            .anchorMax = {1, 0},
                            .pivot = {0.5f, 0},
                            .anchoredPosition = {0, 0},
                            .sizeDelta = {0, settings.bannerHeight}}
              : ui::RectDef::At({0.5f, 0}, {0, 0}, {settings.bannerWidth, settings.bannerHeight});
    Node& banner = ui::CreateElement(s, "Banner", &safe, rect);
    banner.AddComponent<ui::Image>(ui::ImageDef{.color = Color::FromHex("#FFFDF9")});
    views.bannerButton = banner.AddComponent<ui::Button>("ads.banner");
    // The pivot at the top keeps the line's 4 units of height inside the banner, along its upper
    // edge.
    Node& edge = ui::CreateElement(s, "Edge", &banner,
                                   ui::RectDef{.anchorMin = {0, 1},
                                               .anchorMax = {1, 1},
                                               .pivot = {0.5f, 1},
                                               .anchoredPosition = {0, 0},
                                               .sizeDelta = {0, 4}});
    edge.AddComponent<ui::Image>(ui::ImageDef{.color = kCoral, .raycastTarget = false});
    Node& tag = ui::CreateElement(s, "Tag", &banner,
                                  ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {24, 0}, {90, 56}));
    tag.AddComponent<ui::Image>(ui::ImageDef{.color = kCoral, .raycastTarget = false});
    Node& tagText = ui::CreateElement(s, "Text", &tag, ui::RectDef::Stretch());
    tagText.AddComponent<ui::Text>(ui::TextDef{.text = "Ad", .fontSize = 32, .bold = true});
    // The left inset of 140 clears the tag, which ends at 24 + 90 = 114.
    Node& line = ui::CreateElement(s, "Text", &banner, ui::RectDef::Stretch(140, 0, 24, 0));
    line.AddComponent<ui::Text>(ui::TextDef{.text = "Fresh cups, daily! Tap to learn more",
                                            .fontSize = 40,
                                            .color = kBrown,
                                            .hAlign = engine::render::HAlign::Left,
                                            .bestFit = true});
    banner.SetActive(false);
    views.banner = &banner;
}
}  // namespace

void BuildAds(GameScene& scene) {
    engine::Engine& engine = scene.engine;
    engine::Scene& s = engine.scene();
    const AdsSettings settings = LoadAdsSettings(GameContentDir());

    Node& networkNode = s.CreateNode("AdNetwork", scene.managers);
    auto* network = networkNode.AddComponent<LocalAds::Network>();
    settings.ApplyTo(*network);
    network->instant = engine.config().headless;
    const auto& options = engine.config().gameOptions;
    // The fill is set only when the option parses. Without the option the network keeps the fill
    // it has, and an unknown value adds just a warning.
    if (auto it = options.find("ads"); it != options.end()) {
        LocalAds::AdFill fill;
        if (LocalAds::ParseAdFill(it->second, fill))
            network->SetFill(fill);
        else
            engine.log().Warning("ads: unknown fill '" + it->second + "'; the network fills all");
    }

    Node& canvas = ui::CreateCanvas(s, "AdsCanvas", kAdsCanvasOrder);
    Node& safe = ui::CreateElement(s, "Safe", &canvas, ui::RectDef::Stretch());
    safe.AddComponent<ui::SafeArea>();
    // The card hangs on the canvas itself, so its backdrop also covers the margins outside the
    // safe area; the banner goes inside that area.
    BuildCard(s, canvas, network->views);
    BuildBanner(s, safe, settings, network->views);

    auto* ads = s.CreateNode("ManagerAds", scene.managers).AddComponent<ManagerAds>();
    settings.ApplyTo(*ads);
    // By now the network has its settings, fill and views, so the manager is given one that is
    // ready for use.
    ads->network = network;
    ads->analytics =
        LocalAds::Analytics(engine.dataFolder().PathOf(LocalAds::Analytics::kFileName));
    if (engine.config().headless) {
        // No browser for headless runs: the address is only written down.
        engine::Log* log = &engine.log();
        // The callback outlives this function, so it takes the log pointer by value. It returns
        // true, which tells the caller that the address was opened.
        ads->openUrl = [log](const std::string& url) {
            log->Info("ads: would open " + url);
            return true;
        };
    }
    scene.managerAds = ads;
}
