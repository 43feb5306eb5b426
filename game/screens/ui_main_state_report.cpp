/*
 * Writes what the HUD shows into a JSON report. ReportMainState reaches UIMain through UI::Ins and
 * gamePlay, builds the object locally and stores it under the key "main" at the end; the helpers
 * turn colours into text and list the pour buttons on show. It only reads the scene.
 */
#include "game/screens/ui_main_state_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/results/main_result.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"

namespace {
// Clamps, scales and rounds each channel; alpha is dropped. For (1, 0.5, 0) the middle one is
// 127.5, rounded to 128, which gives #FF8000.
std::string Hex(engine::Color c) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Needs every parent active too, unlike the activeSelf used for lines and pour buttons, which
// tells their own switch even under a hidden HUD.
bool Shown(const engine::Component* c) {
    return c && c->node().activeInHierarchy();
}

// The measured slots whose buttons are shown, in slot order.
nlohmann::ordered_json OfferedSlots(const UIMain& main) {
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    // Turns an index back into a recipe slot: seedGroup[2] is slot 5, toppingGroup[1] is slot 10.
    // Decoys are listed too.
    for (size_t k = 0; k < main.seedGroup.size(); ++k)
        if (main.seedGroup[k] && main.seedGroup[k]->node().activeSelf()) slots.push_back(3 + k);
    for (size_t k = 0; k < main.toppingGroup.size(); ++k)
        if (main.toppingGroup[k] && main.toppingGroup[k]->node().activeSelf())
            slots.push_back(9 + k);
    return slots;
}
}  // namespace

void ReportMainState(nlohmann::ordered_json& state) {
    const UIMain* main = UI::Ins && UI::Ins->gamePlay ? UI::Ins->gamePlay->main : nullptr;
    // No HUD: the key "main" is not written.
    if (!main) return;
    nlohmann::ordered_json out;
    out["shown"] = main->node().activeInHierarchy();
    out["levelTxt"] = main->levelTxt ? main->levelTxt->text() : "";
    out["levelShown"] = Shown(main->levelTxt);
    out["totalLid"] = main->totalLid ? main->totalLid->text() : "";
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const engine::ui::Image* line : main->lineColors) {
        // Null entries are left out, so a line's position in the report can be lower than in
        // lineColors.
        if (!line) continue;
        lines.push_back({{"shown", line->node().activeSelf()},
                         {"fill", line->fillAmount()},
                         {"color", Hex(line->color())}});
    }
    out["lineColors"] = std::move(lines);
    out["offeredSlots"] = OfferedSlots(*main);
    if (const MainResult* stamp = main->mainResult) {
        const engine::ui::Text* type = stamp->typeTxt;
        out["mainResult"] = {{"shown", stamp->node().activeInHierarchy()},
                             {"typeTxt", type ? type->text() : ""},
                             {"infoTxt", stamp->infoTxt ? stamp->infoTxt->text() : ""},
                             {"color", type ? Hex(type->color()) : ""}};
    }
    state["main"] = std::move(out);
}
