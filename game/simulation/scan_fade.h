#pragma once
#include "engine/scene/component.h"

namespace engine {
class Node;
}

/// Fades the scan bar out as it rises past the cup's rim, so the sweep reads as scanning the
/// drink and not the machine above it.
class ScanFade : public engine::Behaviour<ScanFade> {
public:
    /// The rim marker (a child of the cup); its world y is where the bar is gone.
    engine::Node* rim = nullptr;
    /// World units below the rim over which the bar fades.
    float fadeDistance = 0.35f;

    ScanFade() = default;
    ScanFade(const ScanFade&) = default;

    void LateUpdate() override;
};
