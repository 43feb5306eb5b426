#include "game/screens/star_targets_stage.h"

#include <cmath>

#include "engine/scene/node.h"
#include "game/levels/game_controller.h"
#include "game/levels/mini_gob.h"
#include "game/screens/extension.h"

namespace {
// World units.
constexpr float kStill = 1e-4f;
}  // namespace

// Every frame: the targets are drawn (and the cups reset) after the screen has been shown.
void StarTargetsStage::LateUpdate() {
    const GameController* gc = GameController::Ins;
    if (!gc) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        MiniGob* cup = gc->PreviewCup(static_cast<int>(i));
        if (!cup || !slots[i]) continue;
        const engine::Vec3 at = Extension::WorldPoint(*slots[i]);
        const engine::Vec3 now = cup->node().position();
        // Only a real move: a teleport every frame would keep the pieces from settling.
        if (std::abs(at.x - now.x) > kStill || std::abs(at.y - now.y) > kStill)
            cup->node().SetPosition({at.x, at.y, now.z});
    }
}

void StarTargetsStage::OnDisable() {
    const GameController* gc = GameController::Ins;
    if (!gc) return;
    for (size_t i = 0; i < slots.size(); ++i)
        if (MiniGob* cup = gc->PreviewCup(static_cast<int>(i))) cup->ResetPos();
}
