#pragma once

namespace engine {
class Node;
}

/// Small scene helpers shared by the game's components.
class GameHelper {
public:
    /// Switches off every direct child of `node`, in child order.
    static void HideAllChilds(engine::Node& node);
};
