#pragma once
#include <cstdint>
#include <vector>

#include "engine/routines/routine.h"
#include "game/screens/i_popup.h"

namespace engine {
class Node;
namespace clips {
class Animation;
}
namespace ui {
class Button;
}
}  // namespace engine
class ChestItem;
class KeyHolder;

/// The chest popup after a level: each key opens one chest of the player's choice, which pays
/// coins or, rarely, one of the nine chest lids. When the keys run out it offers three more for
/// a rewarded video, once per opening. Closing it leads on to the next level.
///
/// The clip "ChestPopupClose" of `animation` ends with the event "Close".
class Chest : public PopupBehaviour<Chest> {
public:
    /// Plays "ChestPopupClose".
    engine::clips::Animation* animation = nullptr;
    engine::ui::Button* close = nullptr;
    /// Three keys for a rewarded video.
    engine::ui::Button* getKey = nullptr;
    /// The keys shown in the popup.
    KeyHolder* keyHolder = nullptr;
    /// The chests, in display order.
    std::vector<ChestItem*> list;
    /// The group showing the keys; swaps places with `getKey`.
    engine::Node* groupKeys = nullptr;
    /// Takes the keys' place while the popup closes by itself, so the next level comes as no
    /// surprise.
    engine::Node* leavingNote = nullptr;
    /// The lid a chest may pay in this opening, or -1 when every chest lid is taken.
    int32_t idReward = -1;
    /// A lid was paid in this opening.
    bool isRewarded = false;
    /// Rewarded videos watched in this opening.
    int32_t countGetKeys = 0;

    /// Lid table positions of the chest lids, first and last.
    int32_t firstChestLid = 36;
    int32_t lastChestLid = 44;
    /// Seconds from the last chest after a watched video to the popup closing by itself.
    float closeDelay = 3;

    void Awake() override;
    /// Every chest closed, a lid candidate chosen, the keys shown.
    void OnShow() override;
    /// Hides the popup and refreshes the HUD's keys.
    void OnHide() override;
    /// Chooses `idReward`: the first locked chest lid.
    void GetReward();
    /// true: the keys; false: the offer of three keys, or after a watched video the automatic
    /// close.
    void ChangeState(bool state);
    /// The offer's button: a rewarded video, then three keys.
    void GetKeys();
    /// The end of "ChestPopupClose": the popup closes and the next level loads.
    void Close();
    /// The popup's own key display from the saved keys.
    void RefreshKeys();

private:
    engine::Routine LoadNewLevel();
    bool videoPending_ = false;
};
