#pragma once
// What the pieces react to, shared by seeds and toppings.
#include "engine/core/random.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "game/simulation/pool_item.h"
#include "game/simulation/poolers.h"

/// The spill surface below the cup: a piece touching it leaves the drink.
inline constexpr const char* kPlaneTag = "Plane";
/// Tag of every liquid particle.
inline constexpr const char* kLiquidTag = "Metaball_liquid";
/// Own tag of a piece shown in a preview cup.
inline constexpr const char* kPreviewTag = "MiniGob";
/// Seconds after touching liquid until a preview piece stops moving.
inline constexpr float kFreezeSeconds = 2;

/// The piece's own rigid body (cached in PoolItem::rigidbody on first use).
inline engine::physics::Body* PieceBody(PoolItem& item) {
    // A copy inherits the template's pointer; only trust one that is on this very node.
    if (!item.rigidbody || &item.rigidbody->node() != &item.node())
        item.rigidbody = item.node().GetComponent<engine::physics::Body>();
    return item.rigidbody;
}

/// Drops one piece of `original` from the pool at `start` plus a sideways offset of up to 0.2,
/// turned 45 degrees, under `holder`. Null when the pool has no piece to give.
inline PoolItem* DropPiece(engine::Random& random, const engine::Node& original,
                           engine::Vec3 start, engine::Node* holder) {
    const float x = random.Range(-0.2f, 0.2f);
    PoolItem* piece = Poolers::ins->GetObject(original, start + engine::Vec3{x, 0, 0}, 45);
    if (piece) piece->m_transform->SetParent(holder, true);
    return piece;
}
