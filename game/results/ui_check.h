#pragma once
#include <cstdint>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class CheckItem;
class CheckSeedAndToppingItem;

/// The check screen after a failed drink: a bar row for every slot the target uses, comparing
/// the drink with the target, and the ways on: a retry of the same target (every second retry
/// of the game after an interstitial) or a skip paid by a rewarded video; in a star level only
/// going on to the next level.
class UICheck : public engine::Behaviour<UICheck> {
public:
    /// Row k shows liquid slot k.
    std::vector<CheckItem*> waters;
    /// Row k shows slot k + 3.
    std::vector<CheckSeedAndToppingItem*> seeds;
    /// Row k shows slot k + 9.
    std::vector<CheckSeedAndToppingItem*> toppings;
    engine::ui::Button* retry = nullptr;
    engine::ui::Button* skip = nullptr;
    engine::ui::Button* next = nullptr;
    /// The drink's total percent, counted up from 0 when the bars load.
    engine::ui::Text* percentText = nullptr;
    /// The level's total percent, copied when the bars load.
    int32_t totalPercent = 0;
    /// Set from a retry press until the next normal level set-up has used it.
    bool isRetry = false;
    /// Retry presses since the game started; never reset.
    int32_t numRetry = 0;
    /// Distance between the centres of two shown rows in reference pixels: the shown rows are
    /// packed in slot order around the middle of their parent. 0 leaves them where they stand.
    float rowPitch = 0;
    /// Length of the percent count-up in fixed time steps' worth of seconds (one step per frame).
    float percentSeconds = 1.2f;

    /// Set-up at the first showing: the retry count starts and the buttons are bound.
    void Awake() override;

    /// Shows the screen for the failed level.
    void OnShow();
    /// Replays the same target.
    void Retry();
    /// Goes on after a finished rewarded video; a video closed early changes nothing.
    void Skip();
    /// Ends a star run if any and goes on to the next level.
    void Next();

    /// A star level offers only `next`, a normal one `retry` and `skip`.
    void CheckShowButton();
    /// Shows and fills the row of every slot the target uses.
    void LoadBars();
    /// Hides every row.
    void HideAll();
    /// Packs the shown rows together in slot order, centred (see rowPitch).
    void PackRows();

    /// A skip's rewarded video has been asked for and has not answered yet.
    bool skipPending() const { return skipPending_; }

private:
    engine::Routine CountPercent();

    bool skipPending_ = false;
    engine::RoutineHandle count_;
};
