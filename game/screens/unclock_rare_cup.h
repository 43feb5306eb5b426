#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/i_popup.h"

namespace engine {
class Node;
namespace clips {
class Animation;
}
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

/// Offers the drawn rare cup or lid (UIGamePlay::idReward) between levels: after every tenth
/// level and after a finished cycle of star levels. A rewarded video unlocks it; skipping keeps
/// the offer for next time. Either way the popup decides how play goes on: the next level, or
/// the star level that is due (it starts when the popup has closed).
///
/// The "RareCupUnlockReward" clip calls `Reward` at its end, "RareCupUnlockClose" calls `Skip`.
class UnclockRareCup : public PopupBehaviour<UnclockRareCup> {
public:
    /// Ids up to this one are cups, the ones above lids.
    static constexpr int32_t kLastCupId = 10;

    /// The offered cup or lid, at the art's own size.
    engine::ui::Image* rewardImg = nullptr;
    /// Watch a video to unlock.
    engine::ui::Button* unlockBtn = nullptr;
    engine::ui::Button* skipBtn = nullptr;
    /// Plays the closing clips; the popup's own node's when unset.
    engine::clips::Animation* animation = nullptr;
    /// Scene parts that belong to a cup's picture only (its inside, its shine): hidden for a lid.
    std::vector<engine::Node*> cupParts;
    /// The offer taken over at showing: 10 or less a cup id, 11 or more a lid id.
    int32_t _idReward = -1;

    /// Binds the buttons and the clips' ends.
    void Awake() override;
    /// Takes the offer and shows its picture.
    void OnShow() override;
    /// Starts the star level when one is due.
    void OnHide() override;

    /// The unlock button: a rewarded video; once earned, the item is unlocked and used, the level
    /// is left and the reward clip plays. Unfinished or unavailable, the popup stays as it is.
    void UnlockReward();
    /// The skip button: the level is left and the closing clip plays.
    void PressSkip();
    /// End of the reward clip: draws the next offer, dresses the cup, then closes.
    void Reward();
    /// End of the closing clip: closes the popup.
    void Skip();

    static bool IsCup(int32_t id) { return id <= kLastCupId; }
    /// The item's picture in the content tables ("" for an id in neither).
    static std::string ArtOf(int32_t id);

    void OnCloned(const engine::CloneMap& map) override;

private:
    /// Hides the level clear screen, then the next level, or the star level made ready.
    void LeaveLevel();
    /// Unlocks the offered item and puts it in use (saved).
    void Unlock();
    void SetChoosable(bool on);
    /// Plays the clip, or calls its end at once when it cannot play.
    void PlayClip(const char* name, void (UnclockRareCup::*end)());

    // Between a choice and the popup's closing: no second choice, no late video answer.
    bool leaving_ = false;
    bool videoPending_ = false;
};
