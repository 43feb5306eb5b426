#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/ads/ad_types.h"
#include "game/ads/analytics.h"

namespace engine {
class Log;
}
namespace LocalAds {
class Network;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace LocalAds

/// Banner size asked of the network.
enum class BannerType : int32_t { Banner = 0, SmartBanner = 1 };

/// Where the game meets the ad network, the analytics sink and the app store. Keeps one banner,
/// one interstitial and one rewarded video loaded and offers two calls with callbacks:
///
///     ManagerAds::Ins->ShowRewardedVideo([](bool earned) { if (earned) GiveKeys(); });
///     ManagerAds::Ins->ShowInterstitial([] { NextLevel(); });
///
/// A rewarded callback runs at most once per request: true when the reward was earned (one frame
/// after the network said so), false when the video closed early (one frame later), false inside
/// the call when none is loaded. An interstitial callback runs when it closes, or inside the
/// call when none is loaded. Neither looks at the remove-ads choice; only the banner does.
class ManagerAds : public engine::Behaviour<ManagerAds> {
public:
    enum class MaxAdContent : int32_t { Unspecified = 0, G = 1, MA = 2, PG = 3, T = 4 };

    /// The preference entry of the remove-ads choice, a plain integer (1: removed).
    static inline const std::string kRemoveAdsKey = "RemoveAds";

    static ManagerAds* Ins;

    BannerType bannerType = BannerType::SmartBanner;
    std::string ID_BANNER;
    std::string ID_FULL;
    std::string ID_REWARD;
    /// The developer id on the app store (MoreGame).
    std::string ID_MORE;
    bool isStartBanner = false;
    /// A rewarded video is pending and no reward has been reported yet.
    bool triggerCompleteMethod = false;
    std::unique_ptr<LocalAds::BannerView> bannerView;
    std::unique_ptr<LocalAds::InterstitialAd> interstitial;
    std::unique_ptr<LocalAds::RewardedAd> rewardBasedVideo;
    bool isUsingTestAds = false;
    std::function<void(bool)> OnCompleteMethod;
    std::function<void()> OnInterstitialClosed;
    bool isAutoShowBannerAfterCloseAds = false;
    /// Banner cool-down after a tap on it, seconds.
    float timeToAutoShow = 20;
    /// Cleared for timeToReshowFull seconds after an interstitial closes (not consulted).
    bool isCanShowFull = true;
    /// The banner cool-down is over.
    bool isCanShowBanner = true;
    /// The banner was hidden through HideBanner.
    bool hideBanner = false;
    /// Seconds, see isCanShowFull.
    float timeToReshowFull = 30;
    /// The banner was last shown (rather than newly requested).
    bool bannerLoaded = false;
    std::optional<LocalAds::RequestConfiguration> requestConfiguration;
    LocalAds::TagForChildDirectedTreatment forChildren =
        LocalAds::TagForChildDirectedTreatment::Unspecified;
    LocalAds::TagForUnderAgeOfConsent underAgeOfConsent =
        LocalAds::TagForUnderAgeOfConsent::Unspecified;
    LocalAds::MaxAdContentRating maxAdContentRating;
    MaxAdContent maxAdContent = MaxAdContent::Unspecified;
    int32_t maxRetryCount = 10;
    /// Retries used since the last successful load.
    int32_t currentRetryRewardedVideo = 0;

    // --- Set by the scene from the ad settings ---
    /// The network every ad comes from; without one nothing loads and every show answers at once.
    LocalAds::Network* network = nullptr;
    /// The network's test unit ids (isUsingTestAds).
    std::string testBannerId, testInterstitialId, testRewardedId;
    /// Store addresses, each followed by the package id or ID_MORE. Only https addresses open.
    std::string storeDetailsUrl, storeDeveloperUrl;
    /// This application's id on the store.
    std::string packageId;
    /// The mediated networks told about consent; the first is also told the user is
    /// age-restricted and started on its own.
    std::vector<std::string> consentAdapters;
    /// Opens an address in the system (SDL_OpenURL when unset); true when it went out.
    std::function<bool(const std::string&)> openUrl;
    /// Where analytics events go.
    LocalAds::Analytics analytics;

    ManagerAds() = default;
    /// A copy takes the settings, not the live ads.
    ManagerAds(const ManagerAds& other);
    ~ManagerAds() override;

    /// Becomes Ins unless another manager already is (then this one switches its node off).
    void Awake() override;
    /// The start-up order: configure, consent, request video, interstitial and banner.
    void Start() override;

    void ShowRewardedVideo(std::function<void(bool)> callback);
    void ShowInterstitial(std::function<void()> callback = {});
    void RemoveAds();
    bool CanShowAds() const;
    void RateApp();
    void NormalRate();
    void MoreGame();
    /// Android only; elsewhere a logged no-op.
    void ShareApp();
    void LogEvent(const std::string& name, const LocalAds::Parameter& parameter);
    bool IsInterstitialAvailable() const;
    bool IsRewardVideoAvailable() const;

    void ShowBanner();
    void AutoShowBanner();
    void HideBanner();
    void HideBannerClick();

    /// The store details address of this app (NormalRate and ShareApp).
    std::string StoreDetailsLink() const;
    /// The address last handed to the system, or empty.
    const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

private:
    void RequestRewardBasedVideo();
    void RequestInterstitial();
    void RequestBanner();
    void ShowBannerNow();
    void OpenStoreUrl(const std::string& url);

    void HandleRewardedLoaded();
    void HandleRewardedFailed(const std::string& message);
    void HandleRewardedClosed();
    void HandleRewardEarned();
    void HandleRewardedFailedToShow(const std::string& message);
    void HandleInterstitialClosed();
    void HandleBannerOpened();

    engine::Routine CompleteMethod(bool value);
    engine::Routine ReshowFull();
    engine::Routine BannerCoolDown();

    engine::Log& log() const;

    std::string lastOpenedUrl_;
    bool rewardEarned_ = false;  // the showing video paid; answered when it closes
};

const char* MaxAdContentName(ManagerAds::MaxAdContent content);
