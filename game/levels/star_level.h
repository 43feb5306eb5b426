#pragma once
#include <cstdint>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class RewardItem;

/// The reward screen after the third drink of a star level: a line of three cells, one per
/// star level of a cycle, and a mystery box at its end. Each showing lights the cell just
/// earned and allows one claim: 500, 1000 or 1500 coins by the cell (five times that after a
/// rewarded video). The third cell of a cycle opens the mystery box, the rare cup offer.
///
/// The entrance animation (an Animation clip playing on enable) calls Excute through the event
/// of that name, once per showing.
class StarLevel : public engine::Behaviour<StarLevel> {
public:
    /// Cells 0 to 2 for the star levels of a cycle, cell 3 the mystery box.
    std::vector<RewardItem*> rewardItems;
    /// The line joining the cells, fill 0..1; one step is 0.33.
    engine::ui::Image* line = nullptr;
    /// Normal claim, offered beside claimx5.
    engine::ui::Button* claim = nullptr;
    /// Five-fold claim after a rewarded video.
    engine::ui::Button* claimx5 = nullptr;
    /// Normal claim, offered alone.
    engine::ui::Button* getIt = nullptr;
    /// The coins of the cell just earned (optional).
    engine::ui::Text* rewardTxt = nullptr;
    /// The screen's copy of the saved NumberLevelStar: star levels finished in this cycle.
    int32_t numberLevelStar = 0;
    /// A claim has been made in this showing.
    bool isClaimed = false;
    /// The coins of the claim being paid.
    int32_t coinReward = 0;
    /// This showing's claim was the five-fold one.
    bool isClaimX5 = false;

    /// Scene switch: the rare cup popup is there to open from the mystery box. While off, the
    /// mystery box leads on to the next level by itself.
    bool opensRareCup = false;
    /// Seconds of the line's fills.
    float fillSeconds = 0.5f;
    /// Seconds from a claim to the way on (the coins fly meanwhile).
    float claimSeconds = 2.5f;
    /// Seconds the lit mystery box shows before it opens.
    float mysticBoxSeconds = 2.0f;

    /// Set-up at the first showing: the line and cells take the saved cycle, the buttons are
    /// bound and the entrance animation's event is answered.
    void Awake() override;
    /// Debug key O: the next position in the cycle, saved, and the screen shown again.
    void Update() override;

    /// Shows the screen for a finished star level.
    void OnShow();
    /// Lights the cell just earned, after the line has run to it.
    void Excute();
    /// The normal claim (claim and getIt).
    void Claim();
    /// A rewarded video, then five times the coins.
    void ClaimX5();

    /// Cells 0 to 2 show NumTxtStar, + 1, + 2.
    void LoadNumberForList();
    /// getIt alone, or claim and claimx5 one time in five (never on a cycle's third cell).
    void ShowButton();
    /// A new cycle: the line empty and every cell dark.
    void ResetRewardItems();
    /// The mystery box opens the rare cup popup; when that is refused (or not there), the
    /// screen leads on to the next level itself, so the player is never left here.
    void OpenMysticBox();

    /// A five-fold claim's video is running.
    bool claimPending() const { return claimPending_; }

private:
    engine::Routine NextLevel();
    engine::Routine ShowMysticBox();
    /// Leaves the finished star level for the next normal level.
    void LeadOn();
    void LightCell(int32_t index);
    void ShowReward(int32_t coins);

    bool claimPending_ = false;
};
