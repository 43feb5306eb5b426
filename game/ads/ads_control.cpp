/*
 * Lets callers outside the game's own code steer and inspect the local ad network. The fill
 * setting and the commands find the network through FindAdNetwork, so they can work without an ad
 * manager, while the state report starts from ManagerAds::Ins and adds nothing when that is null.
 * A command is checked in full on a copy of the network's answers, which is then stored in one
 * step.
 */
#include "game/ads/ads_control.h"

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/ads/local_ad_network.h"
#include "game/ads/manager_ads.h"

// The manager's own network wins; the node path is the fallback when there is no manager or it
// holds no network.
LocalAds::Network* FindAdNetwork(engine::Engine& engine) {
    if (ManagerAds::Ins && ManagerAds::Ins->network) return ManagerAds::Ins->network;
    engine::Node* node = engine.scene().root().FindPath("Managers/AdNetwork");
    return node ? node->GetComponent<LocalAds::Network>() : nullptr;
}

bool SetAdFill(engine::Engine& engine, LocalAds::AdFill fill) {
    LocalAds::Network* network = FindAdNetwork(engine);
    if (network) network->SetFill(fill);
    return network != nullptr;
}

namespace {
nlohmann::ordered_json AnswersJson(const LocalAds::AdAnswers& a) {
    return {{"rewarded", LocalAds::RewardedAnswerName(a.rewarded)},
            {"interstitial", LocalAds::InterstitialAnswerName(a.interstitial)},
            {"loadFails", a.loadFails}};
}

const char* FillName(LocalAds::AdFill fill) {
    switch (fill) {
        case LocalAds::AdFill::Always:
            return "always";
        case LocalAds::AdFill::Never:
            return "never";
        case LocalAds::AdFill::Flaky:
            return "flaky";
    }
    return "?";
}
}  // namespace

// Without a manager `state` gets no "ads" member at all. With a manager but no network, the
// network's figures read false, 0 or empty, and fill, answers and load counts are left out.
void ReportAdsState(nlohmann::ordered_json& state) {
    ManagerAds* ads = ManagerAds::Ins;
    if (!ads) return;
    nlohmann::ordered_json out;
    LocalAds::Network* network = ads->network;
    out["bannerShown"] = network && network->bannerShown();
    out["interstitialsShown"] = network ? network->interstitialsShown() : 0;
    out["rewardedShown"] = network ? network->rewardedShown() : 0;
    out["rewardedRetries"] = ads->currentRetryRewardedVideo;
    out["removeAds"] = !ads->CanShowAds();
    out["events"] = network ? network->recentEvents() : std::vector<std::string>{};
    out["rewardedAvailable"] = ads->IsRewardVideoAvailable();
    out["interstitialAvailable"] = ads->IsInterstitialAvailable();
    out["isCanShowBanner"] = ads->isCanShowBanner;
    out["cardShown"] = network && network->cardShown();
    out["analyticsEvents"] = ads->analytics.count();
    if (network) {
        out["fill"] = FillName(network->fill());
        out["answers"] = AnswersJson(network->answers());
        out["loadsRequested"] = network->loadsRequested();
        out["loadsFailed"] = network->loadsFailed();
    }
    state["ads"] = std::move(out);
}

std::string ApplyAdsCommand(engine::Engine& engine, const nlohmann::json& command,
                            nlohmann::ordered_json& answer) {
    LocalAds::Network* network = FindAdNetwork(engine);
    if (!network) return "this scene has no ad network";
    // Edits go to a copy, so a bad member changes nothing: {"loadFails":2,"rewarded":5} returns
    // the rewarded error and the 2 is dropped with the copy.
    LocalAds::AdAnswers next = network->answers();
    for (const auto& [key, value] : command.items()) {
        if (key == "do") continue;
        if (key == "rewarded") {
            // The kind is tested first because get<std::string>() throws on a value that is not
            // text.
            if (!value.is_string() ||
                !LocalAds::ParseRewardedAnswer(value.get<std::string>(), next.rewarded))
                return "\"rewarded\" must be \"earn\", \"close\", \"unavailable\" or \"fail\"";
        } else if (key == "interstitial") {
            if (!value.is_string() ||
                !LocalAds::ParseInterstitialAnswer(value.get<std::string>(), next.interstitial))
                return "\"interstitial\" must be \"show\", \"unavailable\" or \"fail\"";
        } else if (key == "loadFails") {
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > 1'000'000)
                return "\"loadFails\" must be a whole number from 0 to 1e6";
            // The range check above makes this narrowing lossless.
            next.loadFails = static_cast<int32_t>(value.get<long long>());
        } else {
            return "'ads' does not know \"" + key +
                   "\" (it takes rewarded, interstitial, loadFails)";
        }
    }
    // Loads already requested keep the outcome they were given; a show uses the answers in force
    // when it is asked for.
    network->SetAnswers(next);
    answer["ads"] = AnswersJson(next);
    return {};
}
