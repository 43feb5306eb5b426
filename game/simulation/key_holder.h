#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

/// The HUD's key display: one image per key slot, lit for each key held.
class KeyHolder : public engine::Behaviour<KeyHolder> {
public:
    /// One image per slot, in display order.
    std::vector<engine::ui::Image*> list;
    /// Art of an empty slot and of a held key.
    std::string inActive = "bonus/key_slot_empty";
    std::string active = "bonus/key_slot_full";

    KeyHolder() = default;
    KeyHolder(const KeyHolder&) = default;

    /// Rebuilds `list` from the images of the children, in child order (the editor step).
    void Add();
    void Start() override;
    /// Redraws the slots from the saved key count.
    void OnChangeKey();
    /// Every slot empty.
    void Refresh();
    /// Slots showing a held key.
    int LitCount() const;
    void OnCloned(const engine::CloneMap& map) override;
};
