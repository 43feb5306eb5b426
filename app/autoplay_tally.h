#pragma once
#include <map>
#include <nlohmann/json.hpp>

namespace app {

/// The bot's figures, read off successive `state` answers: a result screen appearing is a drink
/// played, coin and key counters moving are earnings and spending, unlock flags turning on are
/// unlocks. Knows nothing of how the bot plays.
class AutoplayTally {
public:
    /// Each state the bot reads, in order.
    void See(const nlohmann::json& state);

    /// Normal levels finished (passed or failed); star runs count apart.
    int levelsPlayed() const { return levelsPlayed_; }
    nlohmann::ordered_json Report() const;

private:
    struct Points {
        int drinks = 0;
        long total = 0;
    };
    static bool Rose(const nlohmann::json& before, const nlohmann::json& now, const char* screen);
    static int Unlocked(const nlohmann::json& list);
    // Chests opened in the chest popup now showing (0 when it is hidden).
    static int Pressed(const nlohmann::json& state);

    nlohmann::json last_;
    int levelsPlayed_ = 0, levelsPassed_ = 0, highestLevel_ = 0;
    int starRuns_ = 0, starDrinks_ = 0, starDrinksFailed_ = 0;
    long coinsEarned_ = 0, coinsSpent_ = 0;
    // chests_: showings of the chest popup; chestsOpened_: chests opened in them (a key each).
    int keysFound_ = 0, chests_ = 0, chestsOpened_ = 0, rareOffers_ = 0, shopVisits_ = 0,
        settingsVisits_ = 0;
    int lidsUnlocked_ = 0, cupsUnlocked_ = 0;
    std::map<std::string, Points> points_;  // by level type ("star" for star drinks)
    double simulatedSeconds_ = 0;
};

}  // namespace app
