#pragma once
#include <functional>

// The result screens' two ad requests. Without an ad manager there is no ad: a rewarded video
// answers false at once and an interstitial's action runs at once, as when none is loaded.

/// `done(true)` only when the reward was earned.
void RequestRewardedVideo(std::function<void(bool)> done);
/// `done` (may be empty) runs when the ad closes, or at once when none is shown.
void RequestInterstitial(std::function<void()> done = {});
