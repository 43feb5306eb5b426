/*
 * Loads the game's banner, interstitial and rewarded ads from the ad network, shows them on
 * request and tells callers how each show ended. Start configures the network before requesting
 * ads; from then on its events drive the code, and each interstitial or video that closes or fails
 * to show is replaced by a fresh request. A caller's callback is stored before Show and taken out
 * by the event that ends the show, or answered inside the call when nothing can be shown. The
 * banner follows its own path, governed by the remove-ads preference, an explicit hide and a
 * cool-down after a tap. Store links and analytics events also pass through here.
 */
#include "game/ads/manager_ads.h"

#include <SDL.h>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/storage/preferences.h"
#include "game/ads/local_ad_network.h"

ManagerAds* ManagerAds::Ins = nullptr;

const char* MaxAdContentName(ManagerAds::MaxAdContent content) {
    switch (content) {
        case ManagerAds::MaxAdContent::Unspecified:
            return "Unspecified";
        case ManagerAds::MaxAdContent::G:
            return "G";
        case ManagerAds::MaxAdContent::MA:
            return "MA";
        case ManagerAds::MaxAdContent::PG:
            return "PG";
        case ManagerAds::MaxAdContent::T:
            return "T";
    }
    // Reached only by a value outside the enum, such as 7 cast from a settings number.
    return "Unspecified";
}

// Copies settings only. The live ads, pending callbacks, retry count and banner state start at
// their defaults, so two managers never own the same ad. A new setting must be added to this list,
// or copies silently get its default.
ManagerAds::ManagerAds(const ManagerAds& o)
    : engine::Behaviour<ManagerAds>(o),
      bannerType(o.bannerType),
      ID_BANNER(o.ID_BANNER),
      ID_FULL(o.ID_FULL),
      ID_REWARD(o.ID_REWARD),
      ID_MORE(o.ID_MORE),
      isStartBanner(o.isStartBanner),
      isUsingTestAds(o.isUsingTestAds),
      isAutoShowBannerAfterCloseAds(o.isAutoShowBannerAfterCloseAds),
      timeToAutoShow(o.timeToAutoShow),
      timeToReshowFull(o.timeToReshowFull),
      forChildren(o.forChildren),
      underAgeOfConsent(o.underAgeOfConsent),
      maxAdContent(o.maxAdContent),
      maxRetryCount(o.maxRetryCount),
      network(o.network),
      testBannerId(o.testBannerId),
      testInterstitialId(o.testInterstitialId),
      testRewardedId(o.testRewardedId),
      storeDetailsUrl(o.storeDetailsUrl),
      storeDeveloperUrl(o.storeDeveloperUrl),
      packageId(o.packageId),
      consentAdapters(o.consentAdapters),
      openUrl(o.openUrl),
      analytics(o.analytics) {}

ManagerAds::~ManagerAds() {
    // A manager that never became Ins, or a copy of one, must not clear the pointer to the running
    // one.
    if (Ins == this) Ins = nullptr;
}

engine::Log& ManagerAds::log() const {
    return engine().log();
}

void ManagerAds::Awake() {
    if (Ins && Ins != this) {
        // One manager per run: a second one takes itself out of the scene.
        log().Warning("ManagerAds: another manager is already running; this one switches off");
        node().SetActive(false);
        return;
    }
    Ins = this;
}

void ManagerAds::Start() {
    // A manager that lost the contest in Awake must not configure the network or request ads.
    if (Ins != this) return;
    isCanShowFull = true;
    maxAdContentRating = LocalAds::MaxAdContentRating::Generate(MaxAdContentName(maxAdContent));
    // Stopping here leaves all three ads null, which the show methods treat as nothing loaded:
    // their callers are still answered at once.
    if (!network) {
        log().Warning("ManagerAds: no ad network; no ad will load");
        return;
    }
    // The statuses arrive later, from the network's Update. Capturing the engine's log rather than
    // this keeps the callback independent of the manager's lifetime.
    engine::Log* out = &log();
    network->Initialize([out](const std::vector<LocalAds::AdapterStatus>& statuses) {
        for (const auto& s : statuses)
            out->Debug("ads: adapter " + s.name + (s.ready ? " is ready" : " is not ready") + " (" +
                       s.description + ")");
    });
    requestConfiguration =
        LocalAds::RequestConfiguration{forChildren, underAgeOfConsent, maxAdContentRating};
    // Set before the first LoadAd below, so that even the first requests are made under this
    // configuration.
    network->SetRequestConfiguration(*requestConfiguration);
    // Every listed adapter gets consent; only the first is also marked age-restricted and started
    // here, after both calls. With {"a", "b"}, a receives all three calls and b just the consent,
    // so the order of the list matters.
    for (size_t i = 0; i < consentAdapters.size(); ++i) {
        network->SetConsent(consentAdapters[i], true);
        if (i == 0) {
            network->SetAgeRestrictedUser(consentAdapters[i], true);
            network->InitializeAdapter(consentAdapters[i]);
        }
    }
    // Ads are requested even when the player has removed them; the choice is checked at the moment
    // of showing.
    RequestRewardBasedVideo();
    RequestInterstitial();
    RequestBanner();
    // Comes after RequestBanner so that ShowBannerNow finds a view and marks it as shown, instead
    // of requesting a second one.
    if (isStartBanner) ShowBanner();
}

// --- Rewarded video ---

void ManagerAds::RequestRewardBasedVideo() {
    // Destroying the old handle drops its queued events, so a late answer from it cannot touch the
    // retry count of the new one. It also leaves the pointer null when there is no network.
    rewardBasedVideo.reset();
    if (!network) return;
    rewardBasedVideo = network->CreateRewardedAd(isUsingTestAds ? testRewardedId : ID_REWARD);
    // The handlers may capture this because the manager owns the handle: once the handle is gone,
    // no handler is called again.
    rewardBasedVideo->OnAdLoaded = [this] { HandleRewardedLoaded(); };
    rewardBasedVideo->OnAdFailedToLoad = [this](const std::string& m) { HandleRewardedFailed(m); };
    rewardBasedVideo->OnAdOpening = [this] { log().Debug("ads: rewarded video opening"); };
    rewardBasedVideo->OnAdClosed = [this] { HandleRewardedClosed(); };
    rewardBasedVideo->OnUserEarnedReward = [this] { HandleRewardEarned(); };
    rewardBasedVideo->OnAdFailedToShow = [this](const std::string& m) {
        HandleRewardedFailedToShow(m);
    };
    rewardBasedVideo->LoadAd(LocalAds::AdRequest{});
}

void ManagerAds::HandleRewardedLoaded() {
    // A successful load ends the failure streak, so the next one has the full number of retries
    // again.
    currentRetryRewardedVideo = 0;
}

void ManagerAds::HandleRewardedFailed(const std::string& message) {
    log().Debug("ads: rewarded video failed to load: " + message);
    // Each failure requests again at once, without a delay. With the default maxRetryCount of 10
    // that makes 11 loads in a row, the first and ten retries; then loading rests until
    // ShowRewardedVideo starts a new round.
    if (currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        RequestRewardBasedVideo();
    }
}

void ManagerAds::HandleRewardEarned() {
    // The answer waits for the close: the game must not move on behind a full-screen video.
    rewardEarned_ = true;
}

void ManagerAds::HandleRewardedClosed() {
    // Read and cleared in one step, so the next video starts unearned.
    const bool earned = std::exchange(rewardEarned_, false);
    RequestRewardBasedVideo();
    // Clearing the flag here means one show starts at most one answer.
    if (triggerCompleteMethod) {
        triggerCompleteMethod = false;
        StartRoutine(CompleteMethod(earned));
    }
}

void ManagerAds::HandleRewardedFailedToShow(const std::string& message) {
    // Answered as a video closed unwatched: the caller goes on without the reward.
    log().Debug("ads: rewarded video failed to show: " + message);
    rewardEarned_ = false;
    RequestRewardBasedVideo();
    if (triggerCompleteMethod) {
        triggerCompleteMethod = false;
        StartRoutine(CompleteMethod(false));
    }
}

// Runs as a routine, so the caller is answered on the frame after the close and not from within
// the network's event.
engine::Routine ManagerAds::CompleteMethod(bool value) {
    co_await engine::NextFrame{};
    // Taken out before the call, so a callback that asks for the next video keeps its own.
    if (auto callback = std::exchange(OnCompleteMethod, nullptr)) callback(value);
}

void ManagerAds::ShowRewardedVideo(std::function<void(bool)> callback) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        // The flag and callback are in place before Show, ready for whichever event ends it. A
        // second request while the video plays finds it no longer loaded and takes the path below.
        triggerCompleteMethod = true;
        OnCompleteMethod = std::move(callback);
        rewardBasedVideo->Show();
        return;
    }
    // Nothing to show: answered here, and a video still on screen keeps its own caller.
    if (callback) callback(false);
    // Retries spent in one outage would leave every later reward out of reach for the run: a
    // player asking again starts a fresh round of loads.
    if (currentRetryRewardedVideo >= maxRetryCount) {
        // The current request has already been answered false; this round serves a later one. If
        // all 10 retries are spent, the count goes from 10 back to 0 and a new load begins.
        currentRetryRewardedVideo = 0;
        RequestRewardBasedVideo();
    }
}

bool ManagerAds::IsRewardVideoAvailable() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// --- Interstitial ---

void ManagerAds::RequestInterstitial() {
    // As with the video, the old handle goes first, and its queued events with it.
    interstitial.reset();
    if (!network) return;
    interstitial = network->CreateInterstitialAd(isUsingTestAds ? testInterstitialId : ID_FULL);
    interstitial->OnAdFailedToLoad = [this](const std::string& m) {
        log().Debug("ads: interstitial failed to load: " + m);
    };
    interstitial->OnAdOpening = [this] { log().Debug("ads: interstitial opening"); };
    interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
    interstitial->OnAdFailedToShow = [this](const std::string& m) {
        // Nothing was seen: the game goes on as after a close, with no pause before the next.
        log().Debug("ads: interstitial failed to show: " + m);
        RequestInterstitial();
        if (auto callback = std::exchange(OnInterstitialClosed, nullptr)) callback();
    };
    interstitial->LoadAd(LocalAds::AdRequest{});
}

void ManagerAds::HandleInterstitialClosed() {
    // The replacement is requested before the caller resumes, so it can load while the next level
    // runs.
    RequestInterstitial();
    log().Debug("ads: interstitial closed");
    if (auto callback = std::exchange(OnInterstitialClosed, nullptr)) callback();
    isCanShowFull = false;
    StartRoutine(ReshowFull());
}

engine::Routine ManagerAds::ReshowFull() {
    co_await engine::WaitSeconds{timeToReshowFull};
    isCanShowFull = true;
}

void ManagerAds::ShowInterstitial(std::function<void()> callback) {
    // Removing the ads promises none between levels; rewarded videos stay, being asked for.
    if (interstitial && interstitial->IsLoaded() && CanShowAds()) {
        // Reached only when an ad is ready and ads are not removed. With ads removed, a loaded
        // interstitial is passed over and the callback runs inside this call.
        OnInterstitialClosed = std::move(callback);
        interstitial->Show();
        return;
    }
    // Nothing to show: the game goes on at once, and an advert on screen keeps its own caller.
    if (callback) callback();
}

bool ManagerAds::IsInterstitialAvailable() const {
    // Ignores the remove-ads choice: this can be true while ShowInterstitial still shows nothing.
    return interstitial && interstitial->IsLoaded();
}

// --- Banner ---

void ManagerAds::RequestBanner() {
    bannerView.reset();
    if (!network) return;
    bannerView = network->CreateBannerView(
        isUsingTestAds ? testBannerId : ID_BANNER,
        bannerType == BannerType::Banner ? LocalAds::AdSize::Banner : LocalAds::AdSize::SmartBanner,
        LocalAds::AdPosition::Bottom);
    bannerView->OnAdLoaded = [this] { log().Debug("ads: banner loaded"); };
    bannerView->OnAdFailedToLoad = [this](const std::string& m) {
        log().Debug("ads: banner failed to load: " + m);
    };
    bannerView->OnAdOpening = [this] { HandleBannerOpened(); };
    bannerView->OnAdClosed = [this] { log().Debug("ads: banner closed"); };
    bannerView->LoadAd(LocalAds::AdRequest{});
}

void ManagerAds::ShowBannerNow() {
    if (!bannerView) {
        RequestBanner();
        // A banner asked for here is meant to be seen once it loads.
        if (bannerView) bannerView->Show();
        // Returns with bannerLoaded still false, so a hide that follows destroys this new view
        // instead of keeping it hidden.
        return;
    }
    // Marks an existing view as shown, which lets HideBannerClick keep it for the next show.
    bannerLoaded = true;
    bannerView->Show();
}

void ManagerAds::ShowBanner() {
    if (!CanShowAds()) return;
    if (!isCanShowBanner) {
        log().Debug("ads: banner cooling down after a tap");
        return;
    }
    bannerLoaded = false;
    // An explicit show cancels an earlier HideBanner, so the automatic return after a cool-down
    // works again.
    hideBanner = false;
    ShowBannerNow();
}

void ManagerAds::AutoShowBanner() {
    // Unlike ShowBanner, this respects an earlier HideBanner and leaves the flag set.
    if (hideBanner || !CanShowAds()) {
        log().Debug("ads: banner stays hidden");
        return;
    }
    if (!isCanShowBanner) return;
    bannerLoaded = false;
    ShowBannerNow();
}

void ManagerAds::HideBanner() {
    hideBanner = true;
    HideBannerClick();
}

// Hides without setting hideBanner, so the banner may return by itself. A view shown before is
// kept and hidden; one that was only requested is destroyed, and the next show requests another.
void ManagerAds::HideBannerClick() {
    if (!bannerView) return;
    if (bannerLoaded)
        bannerView->Hide();
    else
        bannerView.reset();
}

void ManagerAds::HandleBannerOpened() {
    log().Debug("ads: banner opened");
    // HideBanner would set hideBanner here and keep AutoShowBanner from bringing the banner back.
    HideBannerClick();
    isCanShowBanner = false;
    StartRoutine(BannerCoolDown());
}

engine::Routine ManagerAds::BannerCoolDown() {
    // With the default of 20 seconds, a tap at 100 s makes ShowBanner refuse until 120 s.
    co_await engine::WaitSeconds{timeToAutoShow};
    isCanShowBanner = true;
    if (isAutoShowBannerAfterCloseAds) {
        log().Debug("ads: banner back after its cool-down");
        AutoShowBanner();
    }
}

// --- Remove ads ---

void ManagerAds::RemoveAds() {
    // A failed save is only logged; the banner is hidden either way.
    if (!engine().prefs().SetInt(kRemoveAdsKey, 1))
        log().Warning("ManagerAds: the remove-ads choice could not be saved: " +
                      engine().prefs().lastError());
    HideBanner();
}

bool ManagerAds::CanShowAds() const {
    // Read from the preferences on each call, so RemoveAds takes effect without a restart. A
    // missing entry counts as 0, ads allowed.
    return engine().prefs().GetInt(kRemoveAdsKey, 0) == 0;
}

// --- Store, sharing, analytics ---

std::string ManagerAds::StoreDetailsLink() const {
    // Plain concatenation: the setting must hold everything that comes before the package id.
    return storeDetailsUrl + packageId;
}

void ManagerAds::RateApp() {
    NormalRate();
}

void ManagerAds::NormalRate() {
    OpenStoreUrl(StoreDetailsLink());
}

void ManagerAds::MoreGame() {
    OpenStoreUrl(storeDeveloperUrl + ID_MORE);
}

namespace {
// Only a plain https address goes to the system: a settings typo must not launch a program.
bool IsOpenableUrl(const std::string& url) {
    static const std::string kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    // The unsigned type matters: where char is signed, a UTF-8 byte such as 0xC3 would be -61 and
    // be refused as a control character.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}
}  // namespace

void ManagerAds::OpenStoreUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        log().Warning("ManagerAds: not opening '" + url + "': only https addresses open");
        return;
    }
    // Recorded before the attempt, so it also holds an address the system failed to open. A
    // refused address leaves the previous one in place.
    lastOpenedUrl_ = url;
    // SDL_OpenURL returns 0 on success, hence the comparison.
    const bool opened = openUrl ? openUrl(url) : SDL_OpenURL(url.c_str()) == 0;
    if (!opened) log().Warning("ManagerAds: the system could not open " + url);
}

void ManagerAds::ShareApp() {
    // The send intent needs an Android activity; there is none on this build's platforms.
    log().Info("ManagerAds: sharing works on Android only; nothing shared");
}

void ManagerAds::LogEvent(const std::string& name, const LocalAds::Parameter& parameter) {
    // Events are stamped with the engine's time. A failed write is logged and not tried again
    // here.
    if (!analytics.LogEvent(name, parameter, engine().time().time))
        log().Warning("ManagerAds: analytics event '" + name +
                      "' not written: " + analytics.lastError());
}
