#pragma once
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

/// A small copy of the player's cup wearing the lid in use, so a choice in the shop shows at
/// once (the lid on the real cup only snaps on at the scan).
class DecorationPreview : public engine::Behaviour<DecorationPreview> {
public:
    engine::ui::Image* cup = nullptr;
    engine::ui::Image* lid = nullptr;

    DecorationPreview() = default;
    DecorationPreview(const DecorationPreview&) = default;
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
