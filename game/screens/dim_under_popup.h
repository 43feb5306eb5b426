#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Tintable;
}

/// Keeps a part that stands above the popup layer (the coin counter, so coins can fly to it)
/// looking as if it were under the popup's backdrop, except while a popup that deals in coins
/// (the chest, the shop) is open.
class DimUnderPopup : public engine::Behaviour<DimUnderPopup> {
public:
    /// Brightness while dimmed (the backdrop's look).
    float shade = 0.55f;

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Tintable*> parts_;
    std::vector<engine::Color> colours_;
    bool dimmed_ = false;
};
