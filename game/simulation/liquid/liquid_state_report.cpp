/*
 * Writes a snapshot of the running game into a JSON state object, reading it through the global
 * spawner, pooler and game controller. Three independent helpers run in turn, each building its
 * own value and moving it under one top-level key at the end. When the object a helper reads from
 * does not exist, its key is left out, so a reader must take a missing key as "not there now".
 */
#include "game/simulation/liquid/liquid_state_report.h"

#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_surface.h"
#include "game/simulation/poolers.h"

namespace {

void ReportLiquid(nlohmann::ordered_json& state) {
    const Fluxel::Fluxel_Spawner* s = Fluxel::Fluxel_Spawner::instance;
    if (!s) return;
    nlohmann::ordered_json liquid;
    liquid["allBallsCount"] = s->AllBallsCount;
    liquid["live"] = s->LiveCount();
    liquid["liveByColor"] = s->LiveByColor();
    liquid["totalR"] = s->totalR;
    liquid["totalY"] = s->totalY;
    liquid["totalB"] = s->totalB;
    // An empty column is written as null rather than skipped, so an array index is still the
    // column number and no liquid differs from a height of 0.
    nlohmann::ordered_json surface = nlohmann::ordered_json::array();
    for (const std::optional<float>& top : LiquidSurface(*s, s->cupInside))
        surface.push_back(top ? nlohmann::ordered_json(*top) : nlohmann::ordered_json());
    liquid["surface"] = std::move(surface);
    state["liquid"] = std::move(liquid);
}

void ReportPool(nlohmann::ordered_json& state) {
    if (!Poolers::ins) return;
    // Made an object explicitly, so a pooler without templates reports {} and not null.
    nlohmann::ordered_json pool = nlohmann::ordered_json::object();
    for (const engine::Node* original : Poolers::ins->templates()) {
        const auto& copies = Poolers::ins->pools().at(original);
        // Three templates named "Cube" become "Cube", "Cube#2" and "Cube#3", in template order.
        std::string name = original->name();
        // Two templates may share a name; each keeps its own entry.
        for (int k = 2; pool.contains(name); ++k) name = original->name() + "#" + std::to_string(k);
        pool[name] = {{"copies", copies.size()}, {"count", Poolers::ins->Count(*original)}};
    }
    state["pool"] = std::move(pool);
}

void ReportMiniGobs(nlohmann::ordered_json& state) {
    if (!GameController::Ins || !GameController::Ins->gamePlay) return;
    nlohmann::ordered_json cups = nlohmann::ordered_json::array();
    for (const MiniGob* cup : GameController::Ins->gamePlay->listMiniGob) {
        // Null slots are dropped, so positions in the report can differ from those in listMiniGob;
        // match cups by name.
        if (!cup) continue;
        // Stays an empty array when the cup has no item list.
        nlohmann::ordered_json targets = nlohmann::ordered_json::array();
        if (cup->listItem)
            for (const Item& item : *cup->listItem) targets.push_back(item.targetPercent);
        cups.push_back({{"name", cup->node().name()},
                        {"listItem", std::move(targets)},
                        {"pieces", cup->ShownPieces()}});
    }
    state["miniGobs"] = std::move(cups);
}

}  // namespace

void ReportLiquidState(nlohmann::ordered_json& state) {
    ReportLiquid(state);
    ReportPool(state);
    ReportMiniGobs(state);
}
