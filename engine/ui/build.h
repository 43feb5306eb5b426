#pragma once
#include <string>

#include "engine/ui/layout.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::ui {

/// A canvas root (see Canvas) under `parent` (the scene root when null).
Node& CreateCanvas(Scene& scene, const std::string& name, int sortOrder = 0,
                   Node* parent = nullptr);

/// A UI element: a node under `parent` with a RectTransform placed by `rect`.
///
///     Node& hud = ui::CreateCanvas(scene, "HUD");
///     Node& safe = ui::CreateElement(scene, "Safe", &hud, ui::RectDef::Stretch());
///     safe.AddComponent<ui::SafeArea>();
///     Node& check = ui::CreateElement(scene, "Check", &safe,
///                                     ui::RectDef::At({0.5f, 0}, {0, 200}, {320, 150}));
///     check.AddComponent<ui::Image>(ui::ImageDef{.sprite = "ui/button_coral"});
///     check.AddComponent<ui::Button>("main.check")->onClick.AddListener([] { ... });
Node& CreateElement(Scene& scene, const std::string& name, Node* parent, const RectDef& rect);

}  // namespace engine::ui
