#pragma once
#include <cstdint>

#include "game/screens/i_popup.h"

namespace engine {
namespace clips {
class Animation;
}
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

/// Shows the lid a chest has just given; opens over the chest popup and closes on its own,
/// leaving the chest open beneath.
///
/// The clip "LidUnlockClose" of `animation` ends with the event "Close".
class UnclockLid : public PopupBehaviour<UnclockLid> {
public:
    engine::ui::Image* lidImg = nullptr;
    /// The confirm button.
    engine::ui::Button* getIt = nullptr;
    /// The popup's own, taken from its node on Awake.
    engine::clips::Animation* animation = nullptr;

    void Awake() override;
    /// Shows the chest's lid (Chest::idReward) at the picture's own size.
    void OnShow() override;
    /// Plays "LidUnlockClose".
    void GetIt();

    /// The lid shown at the last OnShow, or -1.
    int32_t shownLid() const { return shownLid_; }

private:
    int32_t shownLid_ = -1;
};
