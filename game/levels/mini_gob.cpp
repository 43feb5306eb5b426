/*
 * Draws a recipe as a small preview cup. Awake finds the parts and the start position, so it must
 * run before the rest. Show copies the recipe, hides the old pieces and frees them for the pool,
 * tints the liquid from the three liquid targets, then takes new pieces from the pool: pearls and
 * jellies drop in as dynamic bodies, toppings are laid out in still rows below the surface.
 */
#include "game/levels/mini_gob.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_helper.h"
#include "game/levels/game_play.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/poolers.h"
#include "game/state/game_manager.h"

namespace {

// Where a piece appears relative to Spawn, world units.
constexpr float kJitter = 0.1f;
constexpr float kSeedDrop = -0.2f;

void MakeDynamic(PoolItem& item) {
    engine::physics::Body* body = item.rigidbody;
    if (!body) body = item.m_Obj->GetComponent<engine::physics::Body>();
    if (body) body->SetType(engine::physics::BodyType::Dynamic);
}

// A floating topping stays where it is put, and the pearls falling past it go on to the bottom.
void MakeStill(PoolItem& item) {
    std::vector<engine::physics::Collider*> colliders;
    item.m_Obj->GetComponentsInChildren(colliders);
    for (engine::physics::Collider* c : colliders) c->SetEnabled(false);
    engine::physics::Body* body = item.rigidbody;
    if (!body) body = item.m_Obj->GetComponent<engine::physics::Body>();
    if (!body) return;
    body->SetType(engine::physics::BodyType::Kinematic);
    // A kinematic body ignores forces but still moves by its velocity, so speed left from earlier
    // use would carry the topping away.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
}

void ScaleTo(PoolItem& item, float s) {
    // Sets the scale instead of multiplying it, so a reused piece does not change size with each
    // use.
    item.m_transform->SetLocalScale({s, s, s});
}

}  // namespace

void MiniGob::Awake() {
    // The parts are found by index, so the order of the cup's children matters. Pieces parked on
    // the cup later do not disturb this, as the lookup happens once.
    Spawn = node().GetChild(1);
    if (engine::Node* picture = node().GetChild(2))
        MiniWater = picture->GetComponent<engine::Tintable>();
    startPos = node().position();
    if (!Spawn || !MiniWater)
        engine().log().Error("MiniGob " + node().name() +
                             ": child 1 must be \"Spawn\" and child 2 the liquid picture");
}

void MiniGob::ResetPos() {
    node().SetPosition(startPos);
    const engine::Vec3 screen =
        GameController::Ins ? GameController::Ins->SCALE_SIZE_SCREEN : engine::Vec3::One();
    node().SetLocalScale(screen * kCupScale);
}

std::vector<Item> MiniGob::CloneList(const std::vector<Item>& list) {
    std::vector<Item> out;
    out.reserve(list.size());
    for (const Item& from : list) {
        Item to = from;
        to.type = TypePlay{};
        out.push_back(to);
    }
    return out;
}

int32_t MiniGob::PieceCount(int32_t max, int32_t targetPercent) {
    // Rounds down to whole pieces: max 12 at 20 percent is 240, so 2 pieces; max 4 at 20 percent
    // is 80, so none, although the recipe asks for some. Negative amounts also give 0.
    const int32_t amount = max * targetPercent;
    return amount >= 100 ? amount / 100 : 0;
}

void MiniGob::ChangeMiniWater() {
    if (!GameManager::Ins) return;
    Show(GameManager::Ins->ListItem());
}

void MiniGob::Show(const std::vector<Item>& recipe) {
    // Each call makes a new list, so whoever still shares the previous one keeps the old recipe
    // unchanged.
    listItem = std::make_shared<std::vector<Item>>(CloneList(recipe));
    if (Spawn) {
        // Hiding must come first, because TakeBackHidden moves only children that are switched
        // off.
        GameHelper::HideAllChilds(*Spawn);
        TakeBackHidden();
    }
    const auto& l = *listItem;
    // The products are not divided by 100, but all three share the factor _maxWater, so targets
    // 50, 30 and 20 still weigh 5 to 3 to 2.
    if (MiniWater && l.size() >= size_t(ItemSlot::COUNT) && Fluxel::Fluxel_Spawner::instance)
        MiniWater->SetTint(Fluxel::Fluxel_Spawner::instance->GetColorMix(
            _maxWater * l[0].targetPercent, _maxWater * l[1].targetPercent,
            _maxWater * l[2].targetPercent));
    ShowPieces(l);
}

void MiniGob::TakeBackHidden() {
    // The pool never hands out a switched-off copy that still hangs under a "Spawn", so the
    // pieces hidden here would never be used again and every new target would make a fresh
    // set. Parked on the cup itself they are free pieces of the pool again.
    std::vector<engine::Node*> hidden;
    // Collected before moving: reparenting inside this loop would shift the child indices and skip
    // pieces.
    for (int i = 0; i < Spawn->childCount(); ++i)
        if (!Spawn->GetChild(i)->activeSelf()) hidden.push_back(Spawn->GetChild(i));
    for (engine::Node* n : hidden) n->SetParent(&node(), true);
}

void MiniGob::ShowPieces(const std::vector<Item>& l) {
    if (!Spawn || !Poolers::ins || !GameController::Ins || !GameController::Ins->gamePlay) return;
    if (l.size() < size_t(ItemSlot::COUNT)) return;
    GamePlay& play = *GameController::Ins->gamePlay;
    engine::Random& random = engine().random();
    const engine::Vec3 at = Spawn->position();

    for (int p = ItemSlot::SEED_FIRST; p < ItemSlot::SEED_END; ++p) {
        const int32_t t = l[p].targetPercent;
        if (t == 0) continue;
        const bool pearl = p < ItemSlot::JELLY_FIRST;
        const int32_t n = PieceCount(pearl ? _maxRond : _maxJelly, t);
        const size_t kind = static_cast<size_t>(p - ItemSlot::SEED_FIRST);
        if (kind >= play.listSeedPre.size() || !play.listSeedPre[kind]) continue;
        for (int32_t i = 0; i < n; ++i) {
            // The sideways jitter keeps the pieces from starting in one exact column.
            const engine::Vec3 pos =
                at + engine::Vec3{random.Range(-kJitter, kJitter), kSeedDrop, 0};
            PoolItem* piece = Poolers::ins->GetObject(*play.listSeedPre[kind], pos, 0, Spawn);
            // An empty-handed pool ends this kind only; the following slots are still tried.
            if (!piece) break;
            MakeDynamic(*piece);
            ScaleTo(*piece, pearl ? kPearlScale : kJellyScale);
        }
    }

    // Toppings float: rows across the liquid's top, the next row under the last.
    const engine::Affine toWorld = node().worldMatrix();
    // With surfaceHalfWidth 1 and toppingPitch 0.5 a row holds 4 pieces and rowStart is -0.75,
    // which centres the row on the cup. The minimum of 1 keeps the division by perRow in
    // floatingAt valid.
    const int perRow = std::max(1, static_cast<int>(2 * surfaceHalfWidth / toppingPitch));
    const float rowStart = -toppingPitch * static_cast<float>(perRow - 1) / 2;
    int placed = 0;
    // The running count is shared by all toppings, so a new kind continues the row the last one
    // left. With 4 per row, the fifth piece has placed 4 and starts row 1 at column 0.
    auto floatingAt = [&](float jitter) {
        const int row = placed / perRow, column = placed % perRow;
        ++placed;
        // Rows sit a little apart sideways, like packed pieces; the jitter keeps it loose.
        const float shift = row % 2 ? 0.25f : -0.25f;
        const engine::Vec2 local{
            rowStart + toppingPitch * (static_cast<float>(column) + shift) + 0.5f * jitter,
            surfaceY - toppingPitch * (static_cast<float>(row) + 0.5f)};
        // The layout is in the cup's own units; the matrix applies its position and scale, since
        // the pool is given world positions.
        const engine::Vec2 w = toWorld.Apply(local);
        return engine::Vec3{w.x, w.y, at.z};
    };
    for (int p = ItemSlot::TOPPING_FIRST; p < ItemSlot::TOPPING_END; ++p) {
        const int32_t t = l[p].targetPercent;
        if (t == 0) continue;
        const bool ice = p == ItemSlot::ICE;
        const int32_t n = PieceCount(ice ? _maxIce : _maxCheese, t);
        const size_t kind = static_cast<size_t>(p - ItemSlot::TOPPING_FIRST);
        engine::Node* mark = nullptr;
        // The marks start at cheese, so cheese (kind 1) takes mark 0 and pudding (kind 3) mark 2.
        // Ice is ruled out first because kind - 1 would wrap around at 0.
        if (!ice && kind - 1 < play.listToppingSPre.size()) mark = play.listToppingSPre[kind - 1];
        if (kind < play.listToppingPre.size() && play.listToppingPre[kind]) {
            for (int32_t i = 0; i < n; ++i) {
                const engine::Vec3 pos = floatingAt(random.Range(-kJitter, kJitter));
                PoolItem* piece =
                    Poolers::ins->GetObject(*play.listToppingPre[kind], pos, 0, Spawn);
                if (!piece) break;
                if (mark) {
                    if (PoolItem* m = Poolers::ins->GetObject(*mark, piece->m_transform->position(),
                                                              0, Spawn)) {
                        MakeStill(*m);
                        ScaleTo(*m, kCompanionScale);
                    }
                }
                MakeStill(*piece);
                ScaleTo(*piece, ice ? kIceScale : kToppingScale);
            }
        }
    }
}

int MiniGob::ShownPieces() const {
    if (!Spawn) return 0;
    int n = 0;
    // Companion marks hang under Spawn as well, so a cheese with its mark counts as two.
    for (int i = 0; i < Spawn->childCount(); ++i) n += Spawn->GetChild(i)->activeSelf();
    return n;
}
