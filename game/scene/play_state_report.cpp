/*
 * Describes the play world as it stands: the cup's pose, gravity, the bonuses out, the lit keys
 * and the pieces per template. Pooled objects are found by asking Poolers for the copies of a
 * template node. The cup and the piece counts depend on the controller and are left out without
 * it, while gravity, bonuses and keyHolder are written in any case.
 */
#include "game/scene/play_state_report.h"

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/ui/screen_space.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/key_holder.h"
#include "game/simulation/play_links.h"
#include "game/simulation/poolers.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"

using nlohmann::ordered_json;

namespace {

ordered_json CupState(const GobController& gob) {
    const engine::Node& n = gob.node();
    // The body's angle is preferred and the node's stands in when there is no body.
    const float rotation = gob.rigidbody ? gob.rigidbody->rotation() : n.rotation();
    return {{"rotation", rotation},
            {"x", n.position().x},
            {"y", n.position().y},
            {"scale", n.localScale().x},
            {"isTilt", gob.isTilt},
            {"isChecking", gob.isChecking},
            {"lidShown", gob.Lid && gob.Lid->activeInHierarchy()},
            {"lidAlpha", gob.lidSr ? gob.lidSr->tint().a : 0.0f}};
}

/// Copies of each template switched on, by the template's name.
template <size_t N>
ordered_json PieceCounts(const std::array<engine::Node*, N>& templates) {
    // Started as an object so that having no templates gives {} and not null.
    ordered_json out = ordered_json::object();
    // Without a pool each template counts 0. The name is the key, so two templates with the same
    // name would leave only the later count.
    for (engine::Node* t : templates)
        if (t) out[t->name()] = Poolers::ins ? Poolers::ins->Count(*t) : 0;
    return out;
}

void AddBonuses(engine::Engine& engine, const engine::Node* tmpl, ordered_json& out) {
    if (!tmpl || !Poolers::ins) return;
    const auto* copies = Poolers::ins->CopiesOf(*tmpl);
    if (!copies) return;
    for (PoolItem* item : *copies) {
        // The pool's list can hold switched-off copies, which are not in play.
        if (!item->m_Obj->activeInHierarchy()) continue;
        auto* b = item->node().GetComponent<BonusItem>();
        const engine::Vec3 p = item->node().position();
        // Window pixels too, so a script can tap it.
        const engine::Vec2 at = engine::ui::WorldToScreen(engine, p);
        // Whatever is not a key is called a coin, including a copy without a BonusItem.
        out.push_back({{"type", b && b->type == TypeBonus::key ? "key" : "coin"},
                       {"x", p.x},
                       {"y", p.y},
                       {"screenX", at.x},
                       {"screenY", at.y}});
    }
}

}  // namespace

void ReportPlayState(engine::Engine& engine, ordered_json& state) {
    GameController* gc = GameController::Ins;
    if (gc && gc->GobGroup) state["cup"] = CupState(*gc->GobGroup);
    const engine::Vec2 g = engine.physics().gravity();
    state["gravity"] = {g.x, g.y};
    // Starts as an array, so a reader gets [] when there is no bonus or no controller.
    ordered_json bonuses = ordered_json::array();
    if (gc && gc->gamePlay) {
        // Copies of the coin template are listed before those of the key template, whatever order
        // they appeared in.
        AddBonuses(engine, gc->gamePlay->coinBonus, bonuses);
        AddBonuses(engine, gc->gamePlay->keyBonus, bonuses);
    }
    state["bonuses"] = bonuses;
    KeyHolder* holder = HudKeyHolder();
    // No holder reads the same as a holder with nothing lit.
    state["keyHolder"] = holder ? holder->LitCount() : 0;
    if (gc && gc->seedSpawner) {
        state["seedPieces"] = PieceCounts(gc->seedSpawner->Templates());
    }
    if (gc && gc->toppingSpawner) {
        state["toppingPieces"] = PieceCounts(gc->toppingSpawner->Templates());
    }
}
