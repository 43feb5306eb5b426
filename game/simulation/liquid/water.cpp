/*
 * Pours pooled drops while a key is held. A press starts a coroutine that takes a drop, hangs it
 * under the node made in Start, sets its velocity and waits; a release raises the stop flag the
 * loop tests.
 */
#include "game/simulation/liquid/water.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/simulation/poolers.h"

void Water::Start() {
    _parent = &node().scene().CreateNode("_metaWater");
}

void Water::Update() {
    engine::input::Input& in = engine().input();
    auto key = [&](engine::Color color, TypeColor type) {
        _break = false;
        currentColor = color;
        currentType = type;
        StartRoutine(Pour());
    };
    if (in.GetDebugKeyDown("Q")) key({1, 0, 0, 1}, TypeColor::Red);
    if (in.GetDebugKeyDown("W")) key({1, 0.92f, 0.016f, 1}, TypeColor::Yellow);
    if (in.GetDebugKeyDown("E")) key({0, 0, 1, 1}, TypeColor::Blue);
    if (in.GetDebugKeyUp("Q") || in.GetDebugKeyUp("W") || in.GetDebugKeyUp("E")) _break = true;
}

engine::Routine Water::Pour() {
    _break = false;
    while (!_break) {
        if (!water || !Poolers::ins) co_return;
        PoolItem* drop = Poolers::ins->GetObject(*water, node().position(), 0);
        // No drop from the pool ends this pour; another key press starts a new one.
        if (!drop) co_return;
        drop->m_transform->SetParent(_parent, true);
        if (auto* body = drop->m_Obj->GetComponent<engine::physics::Body>())
            body->SetVelocity(initSpeed);
        // The flag is read again only after this wait, so a release takes effect then.
        co_await engine::WaitSeconds{DelayBetweenParticles};
    }
}
