#pragma once
#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

/// One cell of the star reward line: dark, or lit with a pulse and then a tick.
///
/// Child layout (read by Add): child 0 the lit picture, child 2 the tick, child 3 the number.
class RewardItem : public engine::Behaviour<RewardItem> {
public:
    /// The lit picture.
    engine::Node* ActiveImg = nullptr;
    /// The tick shown on a lit cell, once its pulse has ended.
    engine::Node* tickImg = nullptr;
    /// The cell's number (none on the mystery box).
    engine::ui::Text* numberTxt = nullptr;
    bool _active = false;

    bool Active() const { return _active; }
    /// Lighting pulses the cell and shows the tick when the pulse ends; darkening hides both.
    void SetActive(bool active);
    /// Takes the lit picture, the tick and the number from the node's children.
    void Add();
};
