#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class PointLevelClear;
struct RankDataItem;

/// The level clear screen after a passed drink: shows the rank, pays its coins at once, may
/// offer five times the reward for a rewarded video, fills a four-level bar that leads into a
/// star level and a ten-level bar that offers the rare cup, and leads on to the next level
/// (after even levels behind an interstitial).
///
/// The entrance animation (an Animation clip playing on enable) calls LoadBarProg, LoadOutFit
/// and SpawnCoin through events of those names, once per showing.
class LevelClear : public engine::Behaviour<LevelClear> {
public:
    /// The ten-level bar, fill 0..1.
    engine::ui::Image* outfitLoad = nullptr;
    /// The four-level bar, fill 0..1.
    engine::ui::Image* levelLoad = nullptr;
    engine::ui::Image* imgRank = nullptr;
    engine::ui::Text* rankTxt = nullptr;
    engine::ui::Text* coinTxt = nullptr;
    engine::ui::Text* levelTxt = nullptr;
    /// The ten-level bar's percent.
    engine::ui::Text* percentTxt = nullptr;
    /// How well the drink matched its target, "87% match".
    engine::ui::Text* matchTxt = nullptr;
    /// Five times the reward for a rewarded video.
    engine::ui::Button* claim = nullptr;
    engine::ui::Button* next = nullptr;
    /// Opens the chest (three keys held).
    engine::ui::Button* chest = nullptr;
    /// Where paid coins start to fly from.
    engine::Node* rewardCoin = nullptr;
    /// Points 0 to 3 light one per level of a group of four; point 4 is the star marker.
    std::vector<PointLevelClear*> points;
    /// The screen's copy of the saved level.
    float level = 0;
    /// The percent the ten-level text shows now.
    float _currentPercent = 0;

    // --- Scene switches for the screens this one leads into. Off while such a screen has
    // nothing to show yet: the way on then passes it by instead of leaving the player there.
    /// Every fourth level leads into a star level.
    bool leadsToStarLevel = false;
    /// Three keys offer the chest.
    bool offersChest = false;
    /// A full ten-level bar opens the rare cup popup.
    bool opensRareCup = false;

    /// Paid coins start this far left of rewardCoin (world units).
    float coinStartOffset = 0.425f;
    /// Seconds of the bars' fills.
    float fillSeconds = 0.5f;

    /// Set-up at the first showing: the bars take the saved level's earlier state, the buttons
    /// are bound and the entrance animation's events are answered.
    void Awake() override;
    /// Debug key J: one level on and the ten-level bar again.
    void Update() override;

    /// Shows the screen for a passed normal level and pays the reward.
    void OnShow();
    /// Leaves for the next level (or a star level); once per showing.
    void Next();
    /// Fills the four-level bar to this level.
    void LoadBarProg();
    /// Fills the ten-level bar to this level; when full, opens the rare cup popup.
    void LoadOutFit();
    /// The visual payout: the coin flight into the counter.
    void SpawnCoin();
    /// Empties the four-level bar.
    void HideAllPoints();
    /// Hides the screen without leading on: the rare cup popup leads on instead.
    void Leave();

    /// Reads the rank and the level, fills the texts and pays the reward.
    void Load();
    /// The claim button: a rewarded video, then five times the reward more.
    void ClaimX5();
    /// The chest button.
    void OpenChest();

    /// The coins this showing paid so far (reward, plus five times it after a claim).
    int32_t paid() const { return paid_; }
    /// The screen is showing and has not led on yet.
    bool showing() const { return showing_; }

private:
    int32_t LevelNumber() const { return static_cast<int32_t>(level); }
    engine::Routine InsPercentText(float target);
    void ShowPercent(float percent);
    engine::Vec3 CoinStart() const;

    const RankDataItem* rank_ = nullptr;
    int32_t paid_ = 0;
    bool showing_ = false;
    bool claimPending_ = false;
    /// A tenth level's offer not opened yet: the full bar opens it, or else the way on does
    /// (a quick tap on `next`, or the chest open while the bar filled).
    bool rareOfferDue_ = false;
    engine::RoutineHandle percent_;
};
