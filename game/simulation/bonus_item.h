#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"
#include "game/simulation/pool_item.h"

namespace engine {
class Node;
}
class KeyHolder;

enum class TypeBonus : int32_t { coin = 0, key = 1 };

/// A floating coin or key pickup: drifts right at 0.5 units per second, bobs on the game clock,
/// and leaves once it is 9 units from where it started. A tap (seen by GamePlay) calls Reward.
class BonusItem : public PoolBehaviour<BonusItem> {
public:
    /// Drift speed, units per second; bob amplitude, units; distance at which it leaves, units.
    static constexpr float kDrift = 0.5f;
    static constexpr float kBob = 0.5f;
    static constexpr float kMaxDistance = 9;

    /// Coins paid by a coin pickup.
    int32_t value = 0;
    TypeBonus type = TypeBonus::coin;
    /// World position where it last came on (each spawn may enter at another edge).
    engine::Vec3 _startPos;
    /// Template of the key that flies to the key display.
    engine::Node* key = nullptr;
    /// The key's flight.
    engine::tween::Sequence s;

    /// The key display to fly to; the HUD's (UIMain::keyHolder) when null.
    KeyHolder* keyHolder = nullptr;

    BonusItem() = default;
    BonusItem(const BonusItem&) = default;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    /// Pays the pickup and removes it.
    void Reward();

private:
    void FlyKey();
    KeyHolder* Holder() const;
};
