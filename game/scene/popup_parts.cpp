/*
 * Assembles popups from interface nodes: a hidden root first, then a card in it, then the ribbon
 * and buttons on whichever node the caller passes as parent. Ribbon and close button are anchored
 * to the card's edges, so they follow a card of any size. Each builder returns the node or
 * component the caller goes on to use, and the actions behind the buttons are not set here.
 * Opening and closing meet in the root's scale, which ScreenPop and ScaleOutClip both drive.
 */
#include "game/scene/popup_parts.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scene/screen_parts.h"
#include "game/screens/screen_pop.h"

using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
using screen_parts::Element;
using screen_parts::Label;
using screen_parts::Picture;

namespace popup_parts {

namespace {
// Nine-slice border shared by the panel and the primary button: the corners keep their shape while
// the middle stretches.
constexpr float kSlice = 48;
// The ribbon art (600x150, its band x 60..540, y 14..118) drawn 640 x 160.
const Vec2 kRibbon{640, 160};
constexpr float kRibbonFont = 60;
// Centred this far in from the card's top-right corner.
const Vec2 kCloseAt{-62, -62};
constexpr float kCloseSize = 120;
constexpr float kCloseGlyph = 60;
constexpr float kButtonFont = 56;
constexpr float kIconGap = 14;
constexpr float kClosedScale = 0.85f;
}  // namespace

Node& PopupRoot(engine::Scene& s, const std::string& name, Node& parent) {
    Node& n = Element(s, name, &parent, ui::RectDef::Stretch());
    n.AddComponent<ScreenPop>();
    // Hidden from the start, so the popup stays unseen until something switches its root on.
    n.SetActive(false);
    return n;
}

Node& Card(engine::Scene& s, Node& parent, Vec2 centre, Vec2 size) {
    Node& n = Element(s, "Card", &parent, ui::RectDef::At({0.5f, 0.5f}, centre, size));
    n.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = "ui/panel", .border = {kSlice, kSlice, kSlice, kSlice}, .raycastTarget = true});
    return n;
}

ui::Text* Ribbon(engine::Scene& s, Node& card, const std::string& title) {
    // Its centre sits on the middle of the card's top edge, so 80 of its 160 height stand above
    // the card.
    Node& band =
        Element(s, "Ribbon", &card, ui::RectDef::At({0.5f, 1}, {0.5f, 0.5f}, {0, 0}, kRibbon));
    Picture(band, "ui/ribbon", false);
    // At this size the art's band starts 64 in from each side, about 15 below the top and 34 above
    // the bottom. The insets of 80, 18 and 38 keep the title inside it.
    return Label(s, "Title", &band, ui::RectDef::Stretch(80, 38, 80, 18),
                 ui::TextDef{.text = title,
                             .fontSize = kRibbonFont,
                             .bold = true,
                             .color = engine::Color::White(),
                             .bestFit = true,
                             .minFontSize = 36});
}

ui::Button* CloseButton(engine::Scene& s, Node& card, const std::string& id) {
    // The centre is 62 in from both edges and half the button is 60, so it stays 2 inside the
    // card's corner.
    Node& n = Element(s, "Close", &card,
                      ui::RectDef::At({1, 1}, {0.5f, 0.5f}, kCloseAt, {kCloseSize, kCloseSize}));
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/button_round_white", .preserveAspect = true});
    auto* button = n.AddComponent<ui::Button>(id);
    // The round art's disc is centred 4 above the middle of its 180 frame, which is about 3 at a
    // size of 120.
    Node& glyph =
        Element(s, "Cross", &n, ui::RectDef::At({0.5f, 0.5f}, {0, 3}, {kCloseGlyph, kCloseGlyph}));
    Picture(glyph, "ui/cross");
    return button;
}

ui::Button* IconButton(engine::Scene& s, Node& parent, const std::string& name,
                       const ui::RectDef& rect, const std::string& text, const std::string& icon,
                       const std::string& id) {
    Node& n = Element(s, name, &parent, rect);
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/button_primary", .border = {kSlice, kSlice, kSlice, kSlice}});
    auto* button = n.AddComponent<ui::Button>(id);
    // The face is drawn 6..124 of the 140 art: the label sits on the face, not the frame.
    const float h = rect.sizeDelta.y;
    // For a height of 140 the icon is 77 wide and spans 30 to 107, and the label starts at 24 + 77
    // + 14 = 115. The label's insets are then about 18 below and 8 above, inside the face.
    const float iconSize = h * 0.55f;
    Node& art =
        Element(s, "Icon", &n,
                ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {30, h * 0.03f}, {iconSize, iconSize}));
    Picture(art, icon);
    Label(s, "Text", &n, ui::RectDef::Stretch(24 + iconSize + kIconGap, h * 0.13f, 24, h * 0.06f),
          ui::TextDef{.text = text,
                      .fontSize = kButtonFont,
                      .bold = true,
                      .color = engine::Color::White(),
                      .bestFit = true,
                      .minFontSize = 32});
    return button;
}

ui::Button* QuietButton(engine::Scene& s, Node& parent, const std::string& name,
                        const ui::RectDef& rect, const std::string& text, const std::string& id) {
    Node& n = Element(s, name, &parent, rect);
    // Draws nothing, but keeps the same Image and Button pair as the other buttons.
    n.AddComponent<ui::Image>(ui::ImageDef{.color = engine::Color::Clear()});
    auto* button = n.AddComponent<ui::Button>(id);
    Label(s, "Text", &n, ui::RectDef::Stretch(),
          ui::TextDef{.text = text,
                      .fontSize = kButtonFont * 0.8f,
                      .color = screen_parts::kBrown,
                      .bestFit = true,
                      .minFontSize = 32});
    return button;
}

engine::clips::Clip ScaleOutClip(const std::string& name, const std::string& endEvent,
                                 float seconds) {
    engine::clips::Clip clip(name);
    clip.Scale().Key(0, 1).Key(seconds, kClosedScale, engine::tween::Ease::InQuad);
    // Fires at the moment of the last key, when the shrink is complete. The clip stops at 0.85 and
    // hides nothing itself, so that is left to whoever handles the event.
    clip.Event(seconds, endEvent);
    return clip;
}

}  // namespace popup_parts
