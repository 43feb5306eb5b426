/*
 * Turns two rollers against each other and steps the knot's fill down in stages while
 * GameController reports pumping. Awake binds unset parts through Add, and Update then drives them
 * every frame. When pumping stops, both rollers are held at zero speed.
 */
#include "game/simulation/pipe.h"

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "game/levels/game_controller.h"
#include "game/simulation/fill_sprite.h"

void Pipe::Add() {
    auto bodyOf = [this](int i) -> engine::physics::Body* {
        engine::Node* child = node().GetChild(i);
        return child ? child->GetComponent<engine::physics::Body>() : nullptr;
    };
    if (!roll1) roll1 = bodyOf(0);
    if (!roll2) roll2 = bodyOf(1);
    if (!knot)
        if (engine::Node* child = node().GetChild(4)) knot = child->GetComponent<FillSprite>();
}

void Pipe::OnCloned(const engine::CloneMap& map) {
    // The copied pointers still name the source's rollers and knot, so they go through the clone
    // map.
    roll1 = map.Map(roll1);
    roll2 = map.Map(roll2);
    knot = map.Map(knot);
}

void Pipe::Update() {
    const bool pumping = GameController::Ins && GameController::Ins->isPumping;
    if (!pumping) {
        if (roll1) roll1->SetAngularVelocity(0);
        if (roll2) roll2->SetAngularVelocity(0);
        return;  // the knot keeps its fill and the countdown waits
    }
    if (roll1) roll1->SetAngularVelocity(-v);
    if (roll2) roll2->SetAngularVelocity(v);

    time -= engine().time().deltaTime;
    if (!knot) return;
    // With time at its default 0, the first pumping frame lands here and shows the knot full at
    // once; it stays full until the countdown falls to 1.5.
    if (time <= 0) {
        time = 2;
        knot->SetFillAmount(1);
    } else if (time <= 0.5f) {
        knot->SetFillAmount(0);
    } else if (time <= 1.0f) {
        knot->SetFillAmount(0.3f);
    } else if (time <= 1.5f) {
        knot->SetFillAmount(0.7f);
    }
}
