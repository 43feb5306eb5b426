/*
 * Copies the manager's progress, read through its const getters, into keys of the caller's JSON
 * object, replacing those already there and leaving other keys alone.
 */
#include "game/state/progress_state_report.h"

#include "game/state/game_manager.h"
#include "game/state/save_records.h"

namespace {

// Works for cups and lids alike, since it needs just these three fields of a record; the order of
// the list is kept.
template <class T>
nlohmann::ordered_json Decorations(const std::vector<T>& list) {
    auto out = nlohmann::ordered_json::array();
    for (const T& r : list)
        out.push_back({{"id", r.id}, {"isUnlocked", r.isUnlocked}, {"isUsed", r.isUsed}});
    return out;
}

}  // namespace

void ReportProgressState(const GameManager& m, nlohmann::ordered_json& state) {
    state["level"] = m.Level();
    state["typeLevel"] = m.TypeLevel();
    state["coins"] = m.Coins();
    state["numberKey"] = m.NumberKey();
    state["numberLevelStar"] = m.NumberLevelStar();
    state["numTxtStar"] = m.NumTxtStar();
    state["numberFirstDeco"] = m.NumberFirstDeco();
    state["numberSecondsDeco"] = m.NumberSecondsDeco();
    state["isOnSound"] = m.IsOnSound();
    state["isVibration"] = m.IsVibration();
    state["isRate"] = m.IsRate();
    state["isTilt"] = m.IsTilt();
    // These three are derived values that the manager doesn't save.
    state["idCup"] = m.IDCup();
    state["idLid"] = m.IDLid();
    state["totalLid"] = m.TotalLid();
    // Starting from an explicit array makes an empty recipe come out as [] instead of null.
    auto items = nlohmann::ordered_json::array();
    for (const Item& item : m.ListItem()) items.push_back(item);
    state["listItem"] = std::move(items);
    state["listCup"] = Decorations(m.ListCup());
    state["listLid"] = Decorations(m.ListLid());
}
