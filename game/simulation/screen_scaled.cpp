/*
 * Multiplies base by the controller's screen scale once at Start; without a controller, base
 * applies unchanged.
 */
#include "game/simulation/screen_scaled.h"

#include "engine/scene/node.h"
#include "game/levels/game_controller.h"

void ScreenScaled::Start() {
    const engine::Vec3 k =
        GameController::Ins ? GameController::Ins->SCALE_SIZE_SCREEN : engine::Vec3::One();
    node().SetLocalScale({base.x * k.x, base.y * k.y, base.z * k.z});
}
