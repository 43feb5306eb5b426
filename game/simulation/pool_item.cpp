/*
 * Points a pooled object at its own node, and gives timed objects their size, tint and switch-off
 * countdown.
 */
#include "game/simulation/pool_item.h"

#include "game/simulation/time_exist.h"

#include "engine/scene/tintable.h"

void PoolItem::Awake() {
    m_transform = &node();
    m_Obj = &node();
}

void TimeExist::OnEnable() { StartRoutine(Expire()); }

engine::Routine TimeExist::Expire() {
    co_await engine::WaitSeconds{timeExist};
    // Being off is what makes the copy free for reuse.
    m_Obj->SetActive(false);
}

void TimeExist::OnSpawn(engine::Color color, float scaleSize) {
    m_transform->SetLocalScale({scaleSize, scaleSize, scaleSize});
    if (auto* tint = node().GetComponent<engine::Tintable>()) tint->SetTint(color);
}
