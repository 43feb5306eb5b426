#pragma once
// The pour buttons and the empty-cup button, made for the HUD's layout.
//
//     Node& red = CreatePourButton(scene, &row, TypeButton::waterRed, PourButtonIcon(
//                                  TypeButton::waterRed), PourButtonId(TypeButton::waterRed));
//     red.GetComponent<ui::RectTransform>()->Set(ui::RectDef::At({0, 0}, {120, 110}, {180, 180}));
//     Node& cancel = CreateCancelButton(scene, &safe);
#include <string>

#include "engine/ui/layout.h"
#include "game/simulation/type_button.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

/// Side of a round button, reference pixels (ui/button_round*.svg is 180x180).
inline constexpr float kPourButtonSize = 180;

/// A white round button with the kind's icon: a node with RectTransform (kPourButtonSize square,
/// centred in the parent until moved), Image, ui::Button (`id`) and HandleButton (`type`), and a
/// child "Icon" with the picture. Icon art names as in assets/art ("ui/pour_red").
engine::Node& CreatePourButton(engine::Scene& scene, engine::Node* parent, TypeButton type,
                               const std::string& icon, const std::string& id);
/// The same, placed by `rect`.
engine::Node& CreatePourButton(engine::Scene& scene, engine::Node* parent, TypeButton type,
                               const std::string& icon, const std::string& id,
                               const engine::ui::RectDef& rect);

/// The coral round empty-cup button with the trash icon: RectTransform, Image, ui::Button
/// (`id`, "main.cancel" by default) and CancelButton.
engine::Node& CreateCancelButton(engine::Scene& scene, engine::Node* parent,
                                 const std::string& id = "main.cancel");
engine::Node& CreateCancelButton(engine::Scene& scene, engine::Node* parent,
                                 const engine::ui::RectDef& rect,
                                 const std::string& id = "main.cancel");

/// The picture a pour button shows: ui/pour_* for liquids, pieces/* for pieces.
std::string PourButtonIcon(TypeButton type);
/// The control channel id: "main.waterGroup.K", "main.seedGroup.K", "main.toppingGroup.K".
std::string PourButtonId(TypeButton type);
