/*
 * Checks each frame whether a star level runs and shows or hides its counter to match.
 */
#include "game/screens/star_wave_label.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/levels/game_controller.h"

namespace {
constexpr int kWaves = 3;
}  // namespace

void StarWaveLabel::LateUpdate() {
    if (!label) return;
    const GameController* gc = GameController::Ins;
    const bool star = gc && gc->isStar;
    if (label->node().activeSelf() != star) label->node().SetActive(star);
    // The number shown rises as WaveStar falls: 3 gives 4 - 3 = 1, so 1/3, and 1 gives 3/3.
    if (star)
        label->SetText("\u2605 " + std::to_string(kWaves + 1 - gc->WaveStar()) + "/" +
                       std::to_string(kWaves));
}
