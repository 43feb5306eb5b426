#pragma once
#include <cstdint>
#include <string>

// The vocabulary of the ad network's interface: requests, their configuration, sizes and
// places. Kept apart from the network so the ad manager's header needs nothing else.
namespace LocalAds {

/// A plain ad request (no keywords, no targeting).
struct AdRequest {};

enum class TagForChildDirectedTreatment { Unspecified, True, False };
enum class TagForUnderAgeOfConsent { Unspecified, True, False };

/// The network's maximum content rating, made from a rating's name ("G", "PG", "T", "MA"; any
/// other name, "Unspecified" among them, leaves it unspecified).
struct MaxAdContentRating {
    std::string value;
    static MaxAdContentRating Generate(const std::string& name);
    bool operator==(const MaxAdContentRating&) const = default;
};

/// Applied to every request made after it is set.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    MaxAdContentRating maxAdContentRating;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

/// Banner sizes: the standard 320x50 strip, or full width.
enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

/// How the network fills load requests: always, never, or failing one load in three.
enum class AdFill { Always, Never, Flaky };

/// How the next rewarded video answers: it pays at its end, the player closes it early, no
/// video is ready (the loaded one reports not loaded while this holds), or a loaded video fails
/// to display when shown.
enum class RewardedAnswer { Earn, Close, Unavailable, Fail };
/// How the next interstitial answers: it shows and closes, none is ready, or a loaded one fails
/// to display when shown.
enum class InterstitialAnswer { Show, Unavailable, Fail };

/// The network's answers to the next requests; the control channel sets them.
struct AdAnswers {
    RewardedAnswer rewarded = RewardedAnswer::Earn;
    InterstitialAnswer interstitial = InterstitialAnswer::Show;
    /// The next this many loads fail, whatever the fill (then the fill decides again).
    int32_t loadFails = 0;
};

const char* RewardedAnswerName(RewardedAnswer answer);
const char* InterstitialAnswerName(InterstitialAnswer answer);
/// False for an unknown name.
bool ParseRewardedAnswer(const std::string& name, RewardedAnswer& out);
bool ParseInterstitialAnswer(const std::string& name, InterstitialAnswer& out);
bool ParseAdFill(const std::string& name, AdFill& out);

}  // namespace LocalAds
