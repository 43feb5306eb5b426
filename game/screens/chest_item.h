#pragma once
#include <cstdint>
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace engine {
namespace clips {
class Animation;
}
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class Chest;

/// One chest of the chest popup. Tapped with a key it opens and pays coins or the popup's lid.
///
/// Clips of `animation`: "ChestIdle" (closed, waiting), "ChestOpen", "ChestNoKey" (tapped
/// without a key; its end event "Idle" goes back to "ChestIdle").
class ChestItem : public engine::Behaviour<ChestItem> {
public:
    /// The chest itself.
    engine::ui::Button* button = nullptr;
    engine::clips::Animation* animation = nullptr;
    /// Shows the coin picture or the won lid, at the picture's own size.
    engine::ui::Image* rewardImage = nullptr;
    /// Art of the coin picture.
    std::string coinReward = "chest/coin_pile";
    /// "+ 25".
    engine::ui::Text* coinRewardTxt = nullptr;
    /// The popup this chest belongs to.
    Chest* chest = nullptr;
    /// Coins paid by this chest in this opening.
    int32_t _value = 0;
    /// Opened in this opening of the popup.
    bool isPressed = false;

    /// Seconds from the opening to the coin flight, and to the lid popup.
    float coinDelay = 0.7f;
    float lidDelay = 0.7f;

    /// The editor step: `button` and `animation` from this node, `rewardImage` from the image of
    /// child 2 and `coinRewardTxt` from the text of child 4.
    void Add();
    void Awake() override;
    /// Closed again for a new opening.
    void OnStart();
    /// The chest's button.
    void Check();
    /// Draws 0 to 99 and pays its reward (PayReward).
    void GetRandomPercent();
    /// Pays the reward of draw `r` (0 to 99): 25, 50, 100 or 150 coins, or on 97 to 99 the
    /// popup's lid when one is left and none was paid in this opening.
    void PayReward(int32_t r);

    /// The lid this chest paid in this opening, or -1.
    int32_t lid() const { return lid_; }

private:
    void PayCoins(int32_t amount);
    void PayLid(int32_t id);
    engine::Routine SpawnCoin();
    engine::Routine ShowLid();

    int32_t lid_ = -1;
};
