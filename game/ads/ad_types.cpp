/*
 * Converts the ad enums to lower-case names and names back to values.
 */
#include "game/ads/ad_types.h"

namespace LocalAds {

MaxAdContentRating MaxAdContentRating::Generate(const std::string& name) {
    // Matching is exact, case included: "pg" is treated like any unknown name and gives a default
    // rating.
    if (name == "G" || name == "PG" || name == "T" || name == "MA") return {name};
    return {};
}

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new format has no name.
    return "?";
}

const char* RewardedAnswerName(RewardedAnswer answer) {
    switch (answer) {
        case RewardedAnswer::Earn:
            return "earn";
        case RewardedAnswer::Close:
            return "close";
        case RewardedAnswer::Unavailable:
            return "unavailable";
        case RewardedAnswer::Fail:
            return "fail";
    }
    return "?";
}

const char* InterstitialAnswerName(InterstitialAnswer answer) {
    switch (answer) {
        case InterstitialAnswer::Show:
            return "show";
        case InterstitialAnswer::Unavailable:
            return "unavailable";
        case InterstitialAnswer::Fail:
            return "fail";
    }
    return "?";
}

// Compares against RewardedAnswerName, so both directions share one spelling. A new answer must be
// added to this list too, or its name won't parse.
bool ParseRewardedAnswer(const std::string& name, RewardedAnswer& out) {
    for (RewardedAnswer a : {RewardedAnswer::Earn, RewardedAnswer::Close,
                             RewardedAnswer::Unavailable, RewardedAnswer::Fail})
        if (name == RewardedAnswerName(a)) return out = a, true;
    return false;
}

bool ParseInterstitialAnswer(const std::string& name, InterstitialAnswer& out) {
    for (InterstitialAnswer a :
         {InterstitialAnswer::Show, InterstitialAnswer::Unavailable, InterstitialAnswer::Fail})
        if (name == InterstitialAnswerName(a)) return out = a, true;
    return false;
}

// These names are spelled out only here, and an unknown one leaves `out` untouched.
bool ParseAdFill(const std::string& name, AdFill& out) {
    if (name == "always") return out = AdFill::Always, true;
    if (name == "never") return out = AdFill::Never, true;
    if (name == "flaky") return out = AdFill::Flaky, true;
    return false;
}

}  // namespace LocalAds
