/*
 * Turns the press and release of a pour button into starting and stopping one ingredient. Awake
 * connects the ui::Button on the same node to the two handlers, and both choose the liquid, seed
 * or topping side from the group of `type`. They share isPumping of GameController, which the
 * press sets and the release clears.
 */
#include "game/simulation/handle_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/levels/game_controller.h"
#include "game/simulation/play_links.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"

namespace {
// The templates must stand in the order IndexInGroup numbers the group's types, because the index
// is used without a range check.
const engine::Node* SeedTemplate(const Seed& seed, TypeButton type) {
    return seed.Templates()[static_cast<size_t>(IndexInGroup(type))];
}
const engine::Node* ToppingTemplate(const Topping& topping, TypeButton type) {
    return topping.Templates()[static_cast<size_t>(IndexInGroup(type))];
}
}  // namespace

void HandleButton::Awake() {
    if (auto* button = node().GetComponent<engine::ui::Button>()) {
        button->onPointerDown.AddListener([this] { OnPointerDown(); });
        button->onPointerUp.AddListener([this] { OnPointerUp(); });
    }
}

void HandleButton::OnPointerDown() {
    GameController* gc = GameController::Ins;
    if (!gc || gc->isPumping || gc->isChecking) return;
    // Set before the pour starts, since the liquid's routine ends as soon as it finds this flag
    // off.
    gc->isPumping = true;
    switch (GroupOf(type)) {
        case PourGroup::Liquid:
            PourLiquid(type);
            break;
        case PourGroup::Seed:
            if (gc->seedSpawner) gc->seedSpawner->Spawn(SeedTemplate(*gc->seedSpawner, type));
            break;
        case PourGroup::Topping:
            if (gc->toppingSpawner)
                gc->toppingSpawner->Spawn(ToppingTemplate(*gc->toppingSpawner, type));
            break;
    }
}

void HandleButton::OnPointerUp() {
    GameController* gc = GameController::Ins;
    if (!gc) return;
    gc->isPumping = false;
    switch (GroupOf(type)) {
        case PourGroup::Liquid:
            BreakLiquid();
            break;
        case PourGroup::Seed:
            if (gc->seedSpawner) gc->seedSpawner->Break();
            break;
        case PourGroup::Topping:
            if (gc->toppingSpawner) gc->toppingSpawner->Break();
            break;
    }
}
