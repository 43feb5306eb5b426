/*
 * Drops pooled seed pieces in a timed routine and counts them for GamePlay. Spawn starts CoSpawn,
 * which runs until a stop request or until GameController's pumping flag falls. The pieces look
 * after themselves through SeedItem, which reacts to contacts by tag. A piece that switches itself
 * off returns to the pool and drops out of the count.
 */
#include "game/simulation/seed.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/piece_contact.h"
#include "game/simulation/poolers.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {
// Debug keys in slot order 3..8.
constexpr const char* kSeedKeys[6] = {"Z", "X", "C", "V", "B", "N"};
}  // namespace

void Seed::Awake() {
    // Made here rather than at Start so the cup can take the holder on the first level load.
    if (!_parent) _parent = &engine().scene().CreateNode("_metaSeed");
}

void Seed::Update() {
    auto& input = engine().input();
    const auto templates = Templates();
    for (int i = 0; i < 6; ++i) {
        if (input.GetDebugKeyDown(kSeedKeys[i])) Spawn(templates[static_cast<size_t>(i)]);
        if (input.GetDebugKeyUp(kSeedKeys[i])) _break = true;
    }
}

void Seed::Spawn(const Node* template_) {
    // Stopping the old routine first keeps a single drop running. The start point is read once
    // here, so moving the spawner later does not shift a running drop.
    if (dropRoutine) StopRoutine(dropRoutine);
    dropRoutine = StartRoutine(CoSpawn(template_, node().position(), initSpeed, true));
}

engine::Routine Seed::CoSpawn(const Node* template_, Vec3 start, Vec2 initVelocity, bool wait) {
    // Clears a stop request left from the previous drop, which would otherwise end this one before
    // its first piece.
    _break = false;
    while (!_break && GameController::Ins && GameController::Ins->isPumping && template_ &&
           Poolers::ins) {
        // When the pool gives no piece, this turn is skipped and the loop tries again after the
        // wait.
        if (PoolItem* piece = DropPiece(engine().random(), *template_, start, _parent))
            if (auto* body = PieceBody(*piece)) body->SetVelocity(initVelocity);
        if (wait)
            co_await engine::WaitSeconds{DelayBetweenParticles};
        else
            co_await engine::NextFrame{};
    }
}

void Seed::GetNumSeed() {
    int n[6] = {};
    const auto templates = Templates();
    // A missing pool or template reports 0, so the slots keep their order.
    for (size_t i = 0; i < 6; ++i)
        n[i] = (Poolers::ins && templates[i]) ? Poolers::ins->Count(*templates[i]) : 0;
    if (GameController::Ins && GameController::Ins->gamePlay)
        GameController::Ins->gamePlay->GetNumberSeed(n[0], n[1], n[2], n[3], n[4], n[5]);
}

void SeedItem::OnEnable() {
    // A reused copy may still be on the liquid layer from its last use.
    node().SetLayer(0);
}

void SeedItem::OnContactBegin(engine::physics::Collider& /*other*/, const std::string& otherTag) {
    if (otherTag == kPlaneTag) {
        node().SetActive(false);
        return;  // switched off: nothing more may start here
    }
    if (otherTag == kLiquidTag) {
        node().SetLayer(kLiquidLayer);
        if (node().tag() == kPreviewTag) StartRoutine(Static());
    }
}

engine::Routine SeedItem::Static() {
    co_await engine::WaitSeconds{kFreezeSeconds};
    if (auto* body = PieceBody(*this)) body->SetType(engine::physics::BodyType::Static);
}
