#pragma once
// Small pieces the screens are built from: elements, pictures, labels, the two button looks and
// the white card. Sizes are reference pixels (1080 wide).
#include <string>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

namespace screen_parts {

inline const engine::Color kBrown = engine::Color::FromHex("#5A3E36");
inline const engine::Color kCoral = engine::Color::FromHex("#FF7A59");
inline const engine::Color kGold = engine::Color::FromHex("#FFC83D");

engine::Node& Element(engine::Scene& s, const std::string& name, engine::Node* parent,
                      const engine::ui::RectDef& rect);
/// A picture that lets presses through.
engine::ui::Image* Picture(engine::Node& n, const std::string& art, bool preserveAspect = true,
                           engine::Color color = engine::Color::White());
engine::ui::Text* Label(engine::Scene& s, const std::string& name, engine::Node* parent,
                        const engine::ui::RectDef& rect, engine::ui::TextDef def);
/// A button with a centred label (child "Text"); `primary` is coral with white text, otherwise
/// white with a coral border and coral text. `id` names it on the control channel.
engine::ui::Button* TextButton(engine::Scene& s, engine::Node* parent, const std::string& name,
                               const engine::ui::RectDef& rect, const std::string& text,
                               bool primary, const std::string& id);
/// The white rounded card, nine-sliced.
engine::Node& Panel(engine::Scene& s, const std::string& name, engine::Node* parent,
                    const engine::ui::RectDef& rect);

}  // namespace screen_parts
