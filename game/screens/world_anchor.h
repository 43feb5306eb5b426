#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

/// Keeps a UI element next to a world object: every frame its pivot goes to where `target`
/// shows on screen, moved by `offset` (reference pixels, y up). The HUD uses it to stand the
/// guide lines and the cup's buttons beside the cup on every screen shape. With `turnWithTarget`
/// the element also takes the target's turn, the offset turning with it, as if it were drawn on
/// the target.
class WorldAnchor : public engine::Behaviour<WorldAnchor> {
public:
    engine::Node* target = nullptr;
    engine::Vec2 offset;
    bool turnWithTarget = false;

    WorldAnchor() = default;
    WorldAnchor(engine::Node* t, engine::Vec2 o, bool turn = false)
        : target(t), offset(o), turnWithTarget(turn) {}

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }
    void Follow();
};
