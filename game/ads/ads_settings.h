#pragma once
#include <string>

#include "game/ads/manager_ads.h"

namespace LocalAds {
class Network;
}

/// The ad manager's authored settings (assets/data/ads.json): unit ids, developer id, store
/// addresses, the banner and consent choices, and the local network's timings.
struct AdsSettings {
    /// The manager as authored: every setting filled in, nothing live.
    ManagerAds manager;
    float rewardedSeconds = 5;
    float interstitialCloseAfter = 2;
    float loadSeconds = 0.3f;
    /// Banner strip, reference pixels.
    float bannerHeight = 150;
    float bannerWidth = 960;

    /// Copies the manager's settings into `into` (its live state is left alone).
    void ApplyTo(ManagerAds& into) const;
    void ApplyTo(LocalAds::Network& network) const;
};

/// Reads `<dataDir>/ads.json`. Throws std::runtime_error naming the file and the member when the
/// file is missing, is not JSON or holds a member of the wrong kind; a member left out keeps
/// its default.
AdsSettings LoadAdsSettings(const std::string& dataDir);
/// The same from the file's text; `file` names it in the errors.
AdsSettings ParseAdsSettings(const std::string& jsonText, const std::string& file);
