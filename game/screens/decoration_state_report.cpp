/*
 * Describes the decoration shop as JSON for a reader outside it. ReportDecorationState finds the
 * shop through the UI singleton, writes its overall state and calls ListState once for each page
 * that exists. With no UI, popup layer or shop, the `decoration` key is not written at all.
 */
#include "game/screens/decoration_state_report.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/decoration.h"
#include "game/screens/item_deco.h"
#include "game/screens/list_deco.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"

namespace {
nlohmann::ordered_json ListState(const ListDeco& list) {
    nlohmann::ordered_json out;
    out["type"] = TypeRandomLidName(list.type);
    // Pages without a draw, and video pages, have no price.
    const bool coins = list.randomBtn && list.type != TypeRandomLid::Video;
    // A default-built JSON value is null, so `price` is present on every page, and null tells "no
    // price" from a price of 0.
    out["price"] = coins ? nlohmann::ordered_json(list.Price()) : nlohmann::ordered_json();
    out["numberRandom"] = list.numberRandom;
    out["hasRandom"] = list.randomBtn != nullptr;
    // True only if the button exists and its whole chain of parents is on, so a page's button
    // reads false while the shop is hidden.
    out["randomShown"] = list.randomBtn && list.randomBtn->node().activeInHierarchy();
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const ItemDeco* cell : list.list) {
        // Missing cells are left out, so readers should match cells by `id` and not by position.
        if (!cell) continue;
        cells.push_back({{"id", cell->GetId()},
                         {"unlocked", cell->ShowsUnlocked()},
                         {"active", cell->Active()}});
    }
    out["cells"] = std::move(cells);
    return out;
}
}  // namespace

void ReportDecorationState(nlohmann::ordered_json& state) {
    const Decoration* shop = UI::Ins && UI::Ins->popup ? UI::Ins->popup->decoration : nullptr;
    if (!shop) return;
    nlohmann::ordered_json out;
    out["shown"] = shop->node().activeInHierarchy();
    out["isRolling"] = shop->isRolling;
    out["scrollEnabled"] = shop->scroll && shop->scroll->horizontal();
    // 0 stands both for the first page and for a shop without a scroll view.
    out["page"] = shop->scroll ? shop->scroll->page() : 0;
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (const ListDeco* list : shop->listDecos)
        if (list) lists.push_back(ListState(*list));
    out["lists"] = std::move(lists);
    state["decoration"] = std::move(out);
}
