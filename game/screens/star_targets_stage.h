#pragma once
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Node;
}

/// Stands the star level's three preview cups on the start screen: while the screen shows,
/// preview cup i stands on slot i (an interface node: the world point under its pivot, where
/// the cup's base goes); when the screen hides, the cups go back to their start places, from
/// which the run takes them one by one.
class StarTargetsStage : public engine::Behaviour<StarTargetsStage> {
public:
    std::vector<engine::Node*> slots;

    void LateUpdate() override;
    void OnDisable() override;
};
