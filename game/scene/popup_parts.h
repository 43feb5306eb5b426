#pragma once
// The parts every popup card is made of: the card, its title ribbon, its close button, text
// buttons of three weights and labels. Sizes are reference pixels (1080 wide, y up).
#include <string>

#include "engine/core/math.h"
#include "engine/render/types.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace popup_parts {

inline const engine::Color kBrown = engine::Color::FromHex("#5A3E36");
inline const engine::Color kCoral = engine::Color::FromHex("#FF7A59");

/// How loud a text button is: coral with white text, white with a coral rim, or bare text.
enum class Weight { Primary, Secondary, Quiet };

/// A popup's root under the popup layer's panel: full-screen, hidden, scaling in when shown.
engine::Node& PopupRoot(engine::Scene& s, const std::string& name, engine::Node& parent);
/// The white rounded card (nine-sliced ui/panel) centred at `centre`.
engine::Node& Card(engine::Scene& s, engine::Node& parent, engine::Vec2 centre, engine::Vec2 size);
/// The title ribbon over the top edge of `card`.
engine::ui::Text* Ribbon(engine::Scene& s, engine::Node& card, const std::string& title);
/// The round close button on the card's top-right corner.
engine::ui::Button* CloseButton(engine::Scene& s, engine::Node& card, const std::string& id);
/// A text button; an `icon` sits left of the text.
engine::ui::Button* TextButton(engine::Scene& s, engine::Node& parent, const std::string& name,
                               const engine::ui::RectDef& rect, const std::string& text,
                               Weight weight, const std::string& id, const std::string& icon = "");
engine::ui::Text* Label(engine::Scene& s, engine::Node& parent, const std::string& name,
                        const engine::ui::RectDef& rect, engine::ui::TextDef def);
/// A picture that lets presses through.
engine::ui::Image* Picture(engine::Node& n, const std::string& art, bool preserveAspect = true);

}  // namespace popup_parts
