#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "game/ads/ad_types.h"

namespace engine {
class Engine;
}
namespace LocalAds {
class Network;
}

/// The game scene's ad network (the node "Managers/AdNetwork"), or null without one.
LocalAds::Network* FindAdNetwork(engine::Engine& engine);

/// The command line's --ads: how the game scene's network fills loads. False without a network.
bool SetAdFill(engine::Engine& engine, LocalAds::AdFill fill);

/// `ads`: {bannerShown, interstitialsShown, rewardedShown, rewardedRetries, removeAds, events,
/// ...} of ManagerAds::Ins and its network.
void ReportAdsState(nlohmann::ordered_json& state);

/// The control channel's {"do":"ads", "rewarded":"earn"|"close"|"unavailable",
/// "interstitial":"show"|"unavailable", "loadFails":N}: how the network answers the next
/// requests (members left out stay as they were). Returns an error text, empty on success;
/// `answer` gets the answers now in force.
std::string ApplyAdsCommand(engine::Engine& engine, const nlohmann::json& command,
                            nlohmann::ordered_json& answer);
