#pragma once
#include "engine/scene/component.h"

namespace engine {
class Node;
}

/// One point of the level clear screen's four-level bar: lit or dark.
class PointLevelClear : public engine::Behaviour<PointLevelClear> {
public:
    /// The lit picture.
    engine::Node* ActiveImg = nullptr;
    bool _active = false;

    bool Active() const { return _active; }
    /// Stores the state and shows the lit picture when true, hides it when false.
    void SetActive(bool active);
    /// Takes the node's first child as the lit picture.
    void Add();
};
