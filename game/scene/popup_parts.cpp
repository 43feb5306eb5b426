#include "game/scene/popup_parts.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/screen_pop.h"

using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;

namespace popup_parts {

namespace {
constexpr float kSlice = 48;
// The ribbon art (760x160) is drawn 640 wide; its band's face is its upper 104 of 160.
const Vec2 kRibbon{640, 135};
constexpr float kRibbonFont = 60;
constexpr float kCloseSize = 124;
constexpr float kCloseIcon = 60;
constexpr float kButtonFont = 56;
constexpr float kIconGap = 14;
}  // namespace

Node& PopupRoot(engine::Scene& s, const std::string& name, Node& parent) {
    Node& n = ui::CreateElement(s, name, &parent, ui::RectDef::Stretch());
    n.AddComponent<ScreenPop>();
    n.SetActive(false);
    return n;
}

Node& Card(engine::Scene& s, Node& parent, Vec2 centre, Vec2 size) {
    Node& n = ui::CreateElement(s, "Card", &parent, ui::RectDef::At({0.5f, 0.5f}, centre, size));
    n.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/panel", .border = {kSlice, kSlice, kSlice, kSlice}, .raycastTarget = true});
    return n;
}

ui::Text* Ribbon(engine::Scene& s, Node& card, const std::string& title) {
    Node& band = ui::CreateElement(s, "Ribbon", &card,
                                   ui::RectDef::At({0.5f, 1}, {0.5f, 0.5f}, {0, 0}, kRibbon));
    Picture(band, "ui/title_ribbon", false);
    // On the band: the upper 104/160 of the art, inside its folded ends.
    return Label(s, band, "Title", ui::RectDef::Stretch(90, kRibbon.y * 0.30f, 90, 12),
                 ui::TextDef{.text = title,
                             .fontSize = kRibbonFont,
                             .bold = true,
                             .color = engine::Color::White(),
                             .bestFit = true,
                             .minFontSize = 36});
}

ui::Button* CloseButton(engine::Scene& s, Node& card, const std::string& id) {
    Node& n = ui::CreateElement(
        s, "Close", &card,
        ui::RectDef::At({1, 1}, {0.5f, 0.5f}, {-30, -30}, {kCloseSize, kCloseSize}));
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/button_round_white", .preserveAspect = true});
    auto* button = n.AddComponent<ui::Button>(id);
    Node& icon = ui::CreateElement(s, "Icon", &n,
                                   ui::RectDef::At({0.5f, 0.5f}, {0, 3}, {kCloseIcon, kCloseIcon}));
    Picture(icon, "ui/icon_close");
    return button;
}

ui::Button* TextButton(engine::Scene& s, Node& parent, const std::string& name,
                       const ui::RectDef& rect, const std::string& text, Weight weight,
                       const std::string& id, const std::string& icon) {
    Node& n = ui::CreateElement(s, name, &parent, rect);
    if (weight == Weight::Quiet)
        n.AddComponent<ui::Image>(ui::ImageDef{.color = engine::Color::Clear()});
    else
        n.AddComponent<ui::Image>(ui::ImageDef{
            .sprite = weight == Weight::Primary ? "ui/button_primary" : "ui/button_secondary",
            .border = {kSlice, kSlice, kSlice, kSlice}});
    auto* button = n.AddComponent<ui::Button>(id);
    // The face is drawn 6..124 of the 140 art: the label sits on the face, not the frame.
    const float h = rect.sizeDelta.y;
    const float iconSize = h * 0.55f;
    const float left = icon.empty() ? 24 : 24 + iconSize + kIconGap;
    if (!icon.empty()) {
        Node& art = ui::CreateElement(
            s, "Icon", &n,
            ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {30, h * 0.03f}, {iconSize, iconSize}));
        Picture(art, icon);
    }
    const engine::Color colour = weight == Weight::Primary ? engine::Color::White()
                                 : weight == Weight::Quiet ? kBrown
                                                           : kCoral;
    Label(s, n, "Text", ui::RectDef::Stretch(left, h * 0.13f, 24, h * 0.06f),
          ui::TextDef{.text = text,
                      .fontSize = weight == Weight::Quiet ? kButtonFont * 0.8f : kButtonFont,
                      .bold = weight != Weight::Quiet,
                      .color = colour,
                      .bestFit = true,
                      .minFontSize = 32});
    return button;
}

ui::Text* Label(engine::Scene& s, Node& parent, const std::string& name, const ui::RectDef& rect,
                ui::TextDef def) {
    return ui::CreateElement(s, name, &parent, rect).AddComponent<ui::Text>(std::move(def));
}

ui::Image* Picture(Node& n, const std::string& art, bool preserveAspect) {
    return n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = art, .preserveAspect = preserveAspect, .raycastTarget = false});
}

}  // namespace popup_parts
