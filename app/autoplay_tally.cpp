/*
 * Turns a series of state answers into run totals by comparing each one with the one before. See
 * does the counting: counters and unlock flags are read as differences, and a screen flag going
 * from off to on is one event. The copy in last_ links one call to the next, so states must arrive
 * in order, and a change that comes and goes between two of them is not seen. Report only formats
 * the totals.
 */
#include "app/autoplay_tally.h"

#include <algorithm>

#include "app/json_read.h"

namespace app {

using nlohmann::json;

// True only on the first state that shows the screen, so one that stays up over many states counts
// once.
bool AutoplayTally::Rose(const json& before, const json& now, const char* screen) {
    return !JsonFlag(JsonMember(before, "screens"), screen) &&
           JsonFlag(JsonMember(now, "screens"), screen);
}

int AutoplayTally::Pressed(const json& state) {
    const json& chest = JsonMember(state, "chest");
    if (!JsonFlag(chest, "shown")) return 0;
    const json& items = JsonMember(chest, "items");
    int n = 0;
    if (items.is_array())
        for (const json& item : items) n += JsonFlag(item, "isPressed") ? 1 : 0;
    return n;
}

int AutoplayTally::Unlocked(const json& list) {
    int n = 0;
    if (list.is_array())
        for (const json& item : list) n += JsonFlag(item, "isUnlocked") ? 1 : 0;
    return n;
}

void AutoplayTally::See(const json& now) {
    if (!now.contains("screens")) return;
    simulatedSeconds_ = JsonNumber(now, "time");
    highestLevel_ = std::max(highestLevel_, int(JsonWhole(now, "level")));
    // The first state only sets the baseline; otherwise the coins and keys held at the start would
    // count as gains.
    if (!last_.is_null()) {
        // Only the net change shows: 100 to 130 adds 30 earned, 100 to 80 adds 20 spent.
        const long coins = JsonWhole(now, "coins") - JsonWhole(last_, "coins");
        (coins > 0 ? coinsEarned_ : coinsSpent_) += coins > 0 ? coins : -coins;
        // Keys going from 3 to 1 were used, so the clamp adds 0 instead of taking 2 off the total.
        keysFound_ += std::max(0, int(JsonWhole(now, "numberKey") - JsonWhole(last_, "numberKey")));
        lidsUnlocked_ += std::max(
            0, Unlocked(JsonMember(now, "listLid")) - Unlocked(JsonMember(last_, "listLid")));
        cupsUnlocked_ += std::max(
            0, Unlocked(JsonMember(now, "listCup")) - Unlocked(JsonMember(last_, "listCup")));
    }
    const json before = last_.is_null() ? json::object() : last_;
    const bool star = JsonFlag(JsonMember(now, "gameController"), "isStar");
    if (Rose(before, now, "mainResult")) {
        Points& p = points_[star ? std::string("star")
                                 : "type" + std::to_string(JsonWhole(now, "typeLevel"))];
        ++p.drinks;
        p.total += JsonWhole(JsonMember(now, "gamePlay"), "totalPercent");
        if (star) ++starDrinks_;
    }
    // levelsPlayed_ grows here and, outside star drinks, on the check screen below: 3 passed and 2
    // failed make 5 played.
    if (Rose(before, now, "levelClear")) ++levelsPassed_, ++levelsPlayed_;
    if (Rose(before, now, "check")) star ? ++starDrinksFailed_ : ++levelsPlayed_;
    if (Rose(before, now, "starLevel")) ++starRuns_;
    if (Rose(before, now, "chest")) ++chests_;
    // Each showing starts with every chest closed, so only a rise within one showing counts.
    chestsOpened_ += std::max(0, Pressed(now) - (Rose(before, now, "chest") ? 0 : Pressed(before)));
    if (Rose(before, now, "unclockRareCup")) ++rareOffers_;
    if (Rose(before, now, "decoration")) ++shopVisits_;
    if (Rose(before, now, "setting")) ++settingsVisits_;
    // Stored last, because every comparison above needs the earlier state.
    last_ = now;
}

nlohmann::ordered_json AutoplayTally::Report() const {
    nlohmann::ordered_json points = nlohmann::ordered_json::object();
    for (const auto& [type, p] : points_)
        points[type] = {{"drinks", p.drinks},
                        {"mean", p.drinks ? double(p.total) / p.drinks : 0.0}};
    return {{"levelsPlayed", levelsPlayed_},
            {"levelsPassed", levelsPassed_},
            {"level", highestLevel_},
            {"points", points},
            {"coinsEarned", coinsEarned_},
            {"coinsSpent", coinsSpent_},
            {"keys", keysFound_},
            {"chests", chests_},
            {"chestsOpened", chestsOpened_},
            {"lidsUnlocked", lidsUnlocked_},
            {"cupsUnlocked", cupsUnlocked_},
            {"starLevels", starRuns_},
            {"starDrinks", starDrinks_},
            {"starDrinksFailed", starDrinksFailed_},
            {"rareOffers", rareOffers_},
            {"shopVisits", shopVisits_},
            {"settingsVisits", settingsVisits_},
            {"simulatedSeconds", simulatedSeconds_}};
}

}  // namespace app
