/*
 * Hands ad requests to the ad manager, or answers them directly when there is none.
 */
#include "game/results/result_ads.h"

#include "game/ads/manager_ads.h"

void RequestRewardedVideo(std::function<void(bool)> done) {
    if (ManagerAds::Ins) {
        ManagerAds::Ins->ShowRewardedVideo(std::move(done));
        return;
    }
    // Calling an empty std::function would throw, so it is skipped.
    if (done) done(false);
}

void RequestInterstitial(std::function<void()> done) {
    if (ManagerAds::Ins) {
        ManagerAds::Ins->ShowInterstitial(std::move(done));
        return;
    }
    if (done) done();
}
