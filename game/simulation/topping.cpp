/*
 * Drops pooled topping pieces, some with a companion piece, and reports the counts to GamePlay.
 * Spawn replaces the running routine with a new CoSpawn, which needs GameController's pumping flag
 * up and ends on a stop request. Once dropped, the pieces act on their own: both item components
 * share ToppingContact for the spill rule and then start their own freeze routine for preview
 * pieces.
 */
#include "game/simulation/topping.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/render/sprite.h"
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
// Debug keys in slot order 9..12.
constexpr const char* kToppingKeys[4] = {"A", "S", "D", "F"};

void SetPumping(bool on) {
    if (GameController::Ins) GameController::Ins->isPumping = on;
}
}  // namespace

void Topping::Awake() {
    // Keeps a holder that is already set, and creates one otherwise.
    if (!_parent) _parent = &engine().scene().CreateNode("_metaTopping");
}

void Topping::Update() {
    auto& input = engine().input();
    const auto templates = Templates();
    for (int i = 0; i < 4; ++i) {
        if (input.GetDebugKeyDown(kToppingKeys[i])) {
            // The flag must be up before Spawn, because CoSpawn tests it before its first drop.
            SetPumping(true);
            Spawn(templates[static_cast<size_t>(i)]);
        }
        if (input.GetDebugKeyUp(kToppingKeys[i])) {
            // Either of these ends the drop loop at its next test. The flag is shared through
            // GameController, so clearing it also ends other drops that depend on it.
            SetPumping(false);
            _break = true;
        }
    }
}

// Matches by template address, so only the template nodes themselves have a companion; a dropped
// copy gives null.
Node* Topping::CompanionOf(const Node* template_) const {
    if (!template_) return nullptr;
    if (template_ == Cheese) return CheeseS;
    if (template_ == Caramel) return CaramelS;
    if (template_ == Pudding) return PuddingS;
    return nullptr;
}

void Topping::Spawn(const Node* template_) {
    // Only one drop runs at a time; a new request replaces the old one even if the kind is the
    // same.
    if (dropRoutine) StopRoutine(dropRoutine);
    dropRoutine = StartRoutine(CoSpawn(template_, node().position(), initSpeed, true));
}

engine::Routine Topping::CoSpawn(const Node* template_, Vec3 start, Vec2 initVelocity, bool wait) {
    // Without this reset, a stop request from the last drop would end the new one at once.
    _break = false;
    while (!_break && GameController::Ins && GameController::Ins->isPumping && template_ &&
           Poolers::ins) {
        // The companion is never counted and keeps whatever velocity its body has.
        if (Node* companion = CompanionOf(template_))
            DropPiece(engine().random(), *companion, start, _parent);
        // The companion and the counted piece each draw their own sideways offset, so they rarely
        // fall in the same line.
        if (PoolItem* piece = DropPiece(engine().random(), *template_, start, _parent))
            if (auto* body = PieceBody(*piece)) body->SetVelocity(initVelocity);
        if (wait)
            co_await engine::WaitSeconds{DelayBetweenParticles};
        else
            co_await engine::NextFrame{};
    }
}

void Topping::GetNumberTopping() {
    int n[4] = {};
    const auto templates = Templates();
    // Only the four main templates are counted, which is what leaves the companions out of the
    // totals.
    for (size_t i = 0; i < 4; ++i)
        n[i] = (Poolers::ins && templates[i]) ? Poolers::ins->Count(*templates[i]) : 0;
    if (GameController::Ins && GameController::Ins->gamePlay)
        GameController::Ins->gamePlay->GetNumberTopping(n[0], n[1], n[2], n[3]);
}

namespace {
/// The contact rules both topping components share. False when the piece switched itself off.
bool ToppingContact(PoolItem& item, const std::string& otherTag) {
    if (otherTag == kPlaneTag) {
        item.node().SetActive(false);
        return false;
    }
    return true;
}
}  // namespace

void ToppingItem::OnContactBegin(engine::physics::Collider& /*other*/,
                                 const std::string& otherTag) {
    // A piece that has just switched itself off must not start a routine.
    if (!ToppingContact(*this, otherTag)) return;
    if (otherTag == kLiquidTag && node().tag() == kPreviewTag) StartRoutine(Static());
}

engine::Routine ToppingItem::Static() {
    // The wait lets the piece go on moving in the liquid before its body is fixed in place.
    co_await engine::WaitSeconds{kFreezeSeconds};
    if (auto* body = PieceBody(*this)) body->SetType(engine::physics::BodyType::Static);
}

void MiniToppingItem::OnCloned(const engine::CloneMap& map) {
    // Points the copy at its own sprite where the template's was cloned along with it.
    spriteRenderer = map.Map(spriteRenderer);
}

void MiniToppingItem::Start() {
    // A sprite set beforehand is kept; otherwise this node's own is used. The picture changes only
    // when a small one is named.
    if (!spriteRenderer) spriteRenderer = node().GetComponent<engine::render::Sprite>();
    // The small screens get a picture drawn for their size.
    if (engine().screenWidth() == 720 && spriteRenderer && !smallSizeSr.empty())
        spriteRenderer->SetArt(smallSizeSr);
}

void MiniToppingItem::OnContactBegin(engine::physics::Collider& /*other*/,
                                     const std::string& otherTag) {
    if (!ToppingContact(*this, otherTag)) return;
    if (otherTag == kLiquidTag && node().tag() == kPreviewTag) StartRoutine(Static());
}

engine::Routine MiniToppingItem::Static() {
    co_await engine::WaitSeconds{kFreezeSeconds};
    // A piece without a body is simply left as it is.
    if (auto* body = PieceBody(*this)) body->SetType(engine::physics::BodyType::Static);
}
