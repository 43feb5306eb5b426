#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
}
namespace Fluxel {
class Fluxel_Spawner;
}

/// The inside of the cup the liquid is poured into, in the cup node's local units.
struct CupInside {
    const engine::Node* cup = nullptr;
    /// Local y of the inner floor.
    float floorY = -1.32f;
    /// Half the inner width at the floor and at the rim, and the inner height.
    float halfWidthBottom = 0.66f;
    float halfWidthTop = 0.77f;
    float height = 2.64f;
};

/// The top of the liquid in `columns` equal columns across the cup's inner width (at the rim),
/// left to right in the cup's own frame: world units above the inner floor, or nothing for a
/// column with no drop in it. Drops outside the glass (spilt) or still falling in the stream
/// are left out. Given a gravity, the columns run across it instead of the cup's floor and the
/// heights are along it: how level the liquid is when the phone is held tilted.
std::vector<std::optional<float>> LiquidSurface(const Fluxel::Fluxel_Spawner& spawner,
                                                const CupInside& inside, int columns = 8,
                                                std::optional<engine::Vec2> gravity = {});
