#include "game/simulation/bonus_item.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/tween/node_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/simulation/key_holder.h"
#include "game/simulation/play_links.h"
#include "game/simulation/poolers.h"
#include "game/state/game_manager.h"

using engine::Vec3;

// Each spawn notes where it came on: the entry point follows the view's edge, which moves with
// the screen's shape. A fresh copy is placed only after it is made, so its first note is at
// Start; a reused one is placed before it is switched on.
void BonusItem::Start() {
    _startPos = node().position();
}
void BonusItem::OnEnable() {
    _startPos = node().position();
}

void BonusItem::Update() {
    const auto& time = engine().time();
    Vec3 p = node().position();
    p.x += time.deltaTime * kDrift;
    // The bob follows the game clock, so every pickup alive bobs in step.
    p.y = _startPos.y + kBob * std::sin(time.time);
    node().SetPosition(p);
    if ((p - _startPos).Length() > kMaxDistance) node().SetActive(false);
}

KeyHolder* BonusItem::Holder() const {
    return keyHolder ? keyHolder : HudKeyHolder();
}

void BonusItem::Reward() {
    if (type == TypeBonus::key) {
        FlyKey();
    } else if (GameManager::Ins) {
        GameManager::Ins->SetCoins(GameManager::Ins->Coins() + value);
        RewardCoinsFrom(node().position());
    }
    node().SetActive(false);
}

void BonusItem::FlyKey() {
    GameManager* gm = GameManager::Ins;
    if (!gm) return;
    gm->SetNumberKey(gm->NumberKey() + 1);
    if (!key || !Poolers::ins) return;

    const Vec3 p = node().position();
    PoolItem* flying = Poolers::ins->GetObject(*key, p, 0);
    if (!flying) return;
    engine::Node& k = *flying->m_transform;
    KeyHolder* holder = Holder();
    // The key lands on the slot it lights; the display itself when that slot is missing.
    Vec3 target = p;
    if (holder) {
        const size_t slot = static_cast<size_t>(std::max(0, gm->NumberKey() - 1));
        engine::Node* landing = slot < holder->list.size() && holder->list[slot]
                                    ? &holder->list[slot]->node()
                                    : &holder->node();
        if (auto* rect = landing->GetComponent<engine::ui::RectTransform>())
            target = rect->worldPosition();
        else
            target = landing->position();
    }
    target.z = p.z;

    s = engine::tween::Sequence(engine());
    s.Append(engine::tween::MoveTo(k, p - Vec3{0.2f, 0.2f, 0.2f}, 0.2f))
        .Append(engine::tween::MoveTo(k, p + Vec3{0, -0.2f, 0}, 0.1f))
        .Append(engine::tween::MoveTo(k, target, 0.5f))
        .OnComplete([holder, &k] {
            if (holder) holder->OnChangeKey();
            k.SetActive(false);
        })
        .Play();
}
