/*
 * Builds the basic interface pieces as nodes carrying the matching components. Element makes the
 * node for the other helpers, except Picture, which adds an image to a node the caller already
 * has. TextButton hangs a Label under its own node and, like Label, returns the component instead
 * of the node, ready for the caller to set up further.
 */
#include "game/scene/screen_parts.h"

#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"

using engine::Color;
using engine::Node;
namespace ui = engine::ui;

namespace screen_parts {
namespace {
// Used on all four sides, so the corners keep their shape while the middle stretches to the rect.
constexpr float kPanelSlice = 48;
constexpr float kButtonSlice = 48;
constexpr float kButtonFont = 56;
}  // namespace

Node& Element(engine::Scene& s, const std::string& name, Node* parent, const ui::RectDef& rect) {
    return ui::CreateElement(s, name, parent, rect);
}

ui::Image* Picture(Node& n, const std::string& art, bool preserveAspect, Color color) {
    return n.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = art, .color = color, .preserveAspect = preserveAspect, .raycastTarget = false});
}

ui::Text* Label(engine::Scene& s, const std::string& name, Node* parent, const ui::RectDef& rect,
                ui::TextDef def) {
    return Element(s, name, parent, rect).AddComponent<ui::Text>(std::move(def));
}

// The art's face leaves 6 at one end and 16 at the other; the label's insets of 18 and 8 differ by
// the same 10. Long text shrinks from 56 down to 36 to fit.
ui::Button* TextButton(engine::Scene& s, Node* parent, const std::string& name,
                       const ui::RectDef& rect, const std::string& text, bool primary,
                       const std::string& id) {
    Node& n = Element(s, name, parent, rect);
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = primary ? "ui/button_primary" : "ui/button_secondary",
                     .border = {kButtonSlice, kButtonSlice, kButtonSlice, kButtonSlice}});
    auto* button = n.AddComponent<ui::Button>(id);
    // The face is drawn 6..124 of the 140 art: centre the label on the face, not the frame.
    Label(s, "Text", &n, ui::RectDef::Stretch(24, 18, 24, 8),
          ui::TextDef{.text = text,
                      .fontSize = kButtonFont,
                      .bold = true,
                      .color = primary ? Color::White() : kCoral,
                      .bestFit = true,
                      .minFontSize = 36});
    return button;
}

Node& Panel(engine::Scene& s, const std::string& name, Node* parent, const ui::RectDef& rect) {
    Node& n = Element(s, name, parent, rect);
    // The card opts out of raycasts, so it takes no press itself.
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/panel",
                     .border = {kPanelSlice, kPanelSlice, kPanelSlice, kPanelSlice},
                     .raycastTarget = false});
    return n;
}

}  // namespace screen_parts
