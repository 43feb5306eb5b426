/*
 * Writes a JSON snapshot of the check screen and the level clear screen for ReportResultsState,
 * which adds one section for each screen that exists. The helpers turn texts, buttons and bar rows
 * into values and only read the screens. The JSON type keeps keys in the order they are added, so
 * the sections and their fields keep a fixed order.
 */
#include "game/results/results_state_report.h"

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/results/check_item.h"
#include "game/results/check_seed_and_topping_item.h"
#include "game/results/level_clear.h"
#include "game/results/point_level_clear.h"
#include "game/results/ui_check.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"

using json = nlohmann::ordered_json;

namespace {
// A missing text gives an empty string, so its key still appears in the report.
std::string TextOf(const engine::ui::Text* t) {
    return t ? t->text() : "";
}

// Names of the shown buttons among `named`, in that order.
json ShownButtons(std::initializer_list<std::pair<const char*, const engine::ui::Button*>> named) {
    json out = json::array();
    for (const auto& [name, button] : named)
        if (Extension::IsShown(button)) out.push_back(name);
    return out;
}

// `first` is the slot number of the list's first row. Null rows are left out but still counted by
// `k`, so the others keep their slots: index 2 of the seeds, with `first` 3, is slot 5.
template <class Row>
void AddRows(json& rows, const std::vector<Row*>& list, int first) {
    for (size_t k = 0; k < list.size(); ++k) {
        const Row* row = list[k];
        if (!row) continue;
        const Item& item = row->shownItem();
        const bool shown = Extension::IsShown(row);
        // Stays JSON null until the row is shown and its tick or cross is out, which tells "not
        // judged yet" from "fail".
        json mark = nullptr;
        // Which mark it is comes from the item's verdict, not from the picture on screen.
        if (shown && row->markShown()) mark = item.isAccepted ? "ok" : "fail";
        rows.push_back({{"slot", first + static_cast<int>(k)},
                        {"shown", shown},
                        {"current", item.currentPercent},
                        {"target", item.targetPercent},
                        {"accepted", item.isAccepted},
                        {"mark", mark}});
    }
}

json ReportCheck(const UICheck& c) {
    json rows = json::array();
    // The start numbers must match the slot order of the items: liquids from 0, seeds from 3,
    // toppings from 9.
    AddRows(rows, c.waters, 0);
    AddRows(rows, c.seeds, 3);
    AddRows(rows, c.toppings, 9);
    return {{"shown", Extension::IsShown(&c)},
            {"isRetry", c.isRetry},
            {"numRetry", c.numRetry},
            {"totalPercent", c.totalPercent},
            {"percentText", TextOf(c.percentText)},
            {"buttons", ShownButtons({{"retry", c.retry}, {"skip", c.skip}, {"next", c.next}})},
            {"skipPending", c.skipPending()},
            {"rows", std::move(rows)}};
}

json ReportLevelClear(const LevelClear& l) {
    json points = json::array();
    // A null point is reported as false rather than skipped, so positions in the array match the
    // indices in `points`.
    for (const PointLevelClear* p : l.points) points.push_back(p && p->Active());
    return {{"shown", Extension::IsShown(&l)},
            {"level", static_cast<int>(l.level)},
            {"levelTxt", TextOf(l.levelTxt)},
            {"rankTxt", TextOf(l.rankTxt)},
            {"rankSprite", l.imgRank ? l.imgRank->sprite() : ""},
            {"coinTxt", TextOf(l.coinTxt)},
            {"paid", l.paid()},
            {"buttons", ShownButtons({{"claim", l.claim}, {"next", l.next}, {"chest", l.chest}})},
            {"levelLoad", l.levelLoad ? l.levelLoad->fillAmount() : 0.0f},
            {"points", std::move(points)},
            {"outfitLoad", l.outfitLoad ? l.outfitLoad->fillAmount() : 0.0f},
            {"percentTxt", TextOf(l.percentTxt)},
            {"matchTxt", TextOf(l.matchTxt)}};
}
}  // namespace

void ReportResultsState(json& state) {
    const UIGamePlay* screens = UI::Ins ? UI::Ins->gamePlay : nullptr;
    // Without the play screens `state` is left as it was, with no empty sections added.
    if (!screens) return;
    if (screens->check) state["check"] = ReportCheck(*screens->check);
    if (screens->levelClear) state["levelClear"] = ReportLevelClear(*screens->levelClear);
}
