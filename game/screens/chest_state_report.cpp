/*
 * Writes the chest popup and the lid popup into a JSON state, reading both through const access
 * only. ReportChestState reaches them through the UI singleton's popup layer, and ReportChest
 * builds the chest's part. With no UI or no popup layer `state` stays as it was; a single absent
 * popup just leaves its own key out.
 */
#include "game/screens/chest_state_report.h"

#include "engine/ui/button.h"
#include "game/screens/chest.h"
#include "game/screens/chest_item.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"

using json = nlohmann::ordered_json;

namespace {
json ReportChest(const Chest& c) {
    json items = json::array();
    for (const ChestItem* item : c.list) {
        // Empty slots are dropped, so an entry's place in `items` can be lower than its place in
        // `c.list`.
        if (!item) continue;
        // A negative lid index is written as null, while 0 is an ordinary index and stays 0.
        items.push_back({{"isPressed", item->isPressed},
                         {"value", item->_value},
                         {"lid", item->lid() >= 0 ? json(item->lid()) : json(nullptr)}});
    }
    return {{"shown", Extension::IsShown(&c)},
            {"idReward", c.idReward},
            {"isRewarded", c.isRewarded},
            {"countGetKeys", c.countGetKeys},
            {"keysShown", Extension::IsShown(c.groupKeys)},
            {"offerShown", Extension::IsShown(c.getKey)},
            {"items", std::move(items)}};
}
}  // namespace

void ReportChestState(json& state) {
    const UIPopup* popups = UI::Ins ? UI::Ins->popup : nullptr;
    if (!popups) return;
    if (popups->chest) state["chest"] = ReportChest(*popups->chest);
    if (const UnclockLid* lid = popups->unclockLid)
        state["unclockLid"] = {
            {"shown", Extension::IsShown(lid)},
            {"lid", lid->shownLid() >= 0 ? json(lid->shownLid()) : json(nullptr)}};
}
