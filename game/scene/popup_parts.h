#pragma once
// What every popup card is made of, on top of the screen parts: the popup's root, the card, its
// title ribbon, its close button, a primary button with an icon, a quiet text button, and the
// short scale-out that ends a popup. Sizes are reference pixels (1080 wide, y up).
#include <string>

#include "engine/clips/clip.h"
#include "engine/core/math.h"
#include "engine/ui/layout.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace popup_parts {

/// A popup's root under the popup layer's panel: full-screen, hidden, scaling in when shown.
engine::Node& PopupRoot(engine::Scene& s, const std::string& name, engine::Node& parent);
/// The white rounded card centred at `centre`; it takes the presses that land on it.
engine::Node& Card(engine::Scene& s, engine::Node& parent, engine::Vec2 centre, engine::Vec2 size);
/// The title ribbon over the top edge of `card`.
engine::ui::Text* Ribbon(engine::Scene& s, engine::Node& card, const std::string& title);
/// The round close button on the card's top-right corner.
engine::ui::Button* CloseButton(engine::Scene& s, engine::Node& card, const std::string& id);
/// The coral button with an `icon` left of its text (a video-paid choice shows the play sign).
engine::ui::Button* IconButton(engine::Scene& s, engine::Node& parent, const std::string& name,
                               const engine::ui::RectDef& rect, const std::string& text,
                               const std::string& icon, const std::string& id);
/// A bare text button, for the quieter choice beside a primary one.
engine::ui::Button* QuietButton(engine::Scene& s, engine::Node& parent, const std::string& name,
                                const engine::ui::RectDef& rect, const std::string& text,
                                const std::string& id);
/// The popup's root scales out in `seconds`, then `endEvent` fires: the clip a close button
/// plays (the popup's ScreenPop sets the scale back on the next showing).
engine::clips::Clip ScaleOutClip(const std::string& name, const std::string& endEvent,
                                 float seconds = 0.15f);

}  // namespace popup_parts
