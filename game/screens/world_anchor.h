#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

/// Keeps a UI element next to a world object: every frame its pivot goes to where `target`
/// shows on screen, moved by `offset` (reference pixels, y up). The HUD uses it to stand the
/// guide lines and the cup's buttons beside the cup on every screen shape.
class WorldAnchor : public engine::Behaviour<WorldAnchor> {
public:
    engine::Node* target = nullptr;
    engine::Vec2 offset;

    WorldAnchor() = default;
    WorldAnchor(engine::Node* t, engine::Vec2 o) : target(t), offset(o) {}

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }
    void Follow();
};
