/*
 * Describes the star level's two screens as JSON, reading them through the UI singleton and
 * changing nothing on them. A screen that doesn't exist gets no key at all, which tells it apart
 * from one that exists but is hidden.
 */
#include "game/scene/star_state_report.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/reward_item.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"

using json = nlohmann::ordered_json;

namespace {
json ReportStarLevel(const StarLevel& s) {
    json cells = json::array();
    for (const RewardItem* cell : s.rewardItems) {
        // Empty slots are skipped, so a cell's index in the report can be lower than its index in
        // rewardItems.
        if (!cell) continue;
        cells.push_back({{"active", cell->Active()},
                         {"tick", cell->tickImg && cell->tickImg->activeSelf()},
                         {"number", cell->numberTxt ? cell->numberTxt->text() : ""}});
    }
    json buttons = json::array();
    // The first entry spells out std::pair so the list's type can be deduced for the bare braces
    // after it. Only shown buttons are listed, by name.
    for (const auto& [name, button] :
         {std::pair{"claim", s.claim}, {"claimx5", s.claimx5}, {"getIt", s.getIt}})
        if (Extension::IsShown(button)) buttons.push_back(name);
    return {{"shown", Extension::IsShown(&s)}, {"numberLevelStar", s.numberLevelStar},
            {"isClaimed", s.isClaimed},        {"isClaimX5", s.isClaimX5},
            {"coinReward", s.coinReward},      {"lineFill", s.line ? s.line->fillAmount() : 0.0f},
            {"cells", std::move(cells)},       {"buttons", std::move(buttons)}};
}
}  // namespace

void ReportStarState(json& state) {
    // Before the UI or its in-game screens exist, the state is left untouched.
    const UIGamePlay* screens = UI::Ins ? UI::Ins->gamePlay : nullptr;
    if (!screens) return;
    if (screens->startStar)
        state["startStar"] = {{"shown", Extension::IsShown(screens->startStar)}};
    if (screens->starLevel) state["starLevel"] = ReportStarLevel(*screens->starLevel);
}
