#pragma once
#include "engine/scene/component.h"
#include "engine/scene/node.h"

/// Named world positions the cup, the preview cup and the pour use (world nodes, placed by the
/// scene).
class ScreenPoint : public engine::Behaviour<ScreenPoint> {
public:
    /// The cup's home; also the height where the scan bar starts.
    engine::Node* gobPoint = nullptr;
    /// The active preview cup's home, on its stand.
    engine::Node* miniGobPoint = nullptr;
    /// The pour point under the nozzle; the spawners move here before the first frame.
    engine::Node* spawnerWater = nullptr;
    /// Where the cup and the preview cup go in the lose animation.
    engine::Node* losePointGob = nullptr;
    engine::Node* losePointMiniGob = nullptr;
    /// Held for the scene; nothing reads it.
    engine::Node* gobPointWin = nullptr;
};
