/*
 * Drives the playing cup: places it on the screen's anchor points, tips it while isTilt is set,
 * and runs its closing, win, lose and star-level motions. Check starts the closing with a clip;
 * the ChangeGravity clip event then rocks the cup and swings gravity, and the end of the rocking
 * sequence asks GameController for the result. While the class's own isChecking is set, that
 * sequence alone turns the cup and FixedUpdate keeps off. The containers of liquid, seeds and
 * toppings stand free during play and become the cup's children for the win and lose motions.
 */
#include "game/simulation/gob_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/play_links.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"
#include "game/state/game_manager.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace tw = engine::tween;

namespace {
void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}

/// Height of a sprite's picture at scale 1, world units.
float PictureHeight(engine::Engine& engine, const engine::render::Sprite& sprite) {
    if (sprite.size().x > 0 && sprite.size().y > 0) return sprite.size().y;
    if (auto* r = engine.renderer()) return sprite.ResolvedSize(r->textures()).y;
    // With no renderer the art's own size has to serve. A width of 2 for art of 100 by 300 gives a
    // height of 6; without a width, the art's pixels are divided by pixelsPerUnit.
    const Vec2 art = engine.ui().ArtSize(sprite.art());
    const Vec2 size = sprite.size();
    if (size.x > 0 && art.x > 0) return size.x * art.y / art.x;
    return art.y / sprite.pixelsPerUnit();
}
}  // namespace

GobController::~GobController() = default;

void GobController::Awake() {
    if (!animation) animation = node().GetComponent<engine::clips::Animation>();
    if (!rigidbody) rigidbody = node().GetComponent<engine::physics::Body>();
    if (!gobSr) gobSr = node().GetComponent<engine::render::Sprite>();
    if (!lidSr && Lid) lidSr = Lid->GetComponent<engine::render::Sprite>();
    if (animation) {
        // The lid is switched off between levels; the clip brings it in.
        animation->SetEventHandler("ShowLid", [this] { Show(Lid, true); });
        animation->SetEventHandler("CloseLid", [this] { CloseLid(); });
        animation->SetEventHandler("ChangeGravity", [this] { ChangeGravity(); });
    }
}

void GobController::Start() {
    GetSprite();
    Show(Scan, false);
    // Measured after GetSprite, because the height can depend on the art it sets. A picture 4
    // units high gives 3.5, which RotateGob hands to MoveY for the scan.
    if (gobSr) scanMoveDis = PictureHeight(engine(), *gobSr) - 0.5f;
    if (table && GameController::Ins) table->SetLocalScale(GameController::Ins->SCALE_SIZE_SCREEN);
}

void GobController::Update() {
    auto& input = engine().input();
    if (input.GetDebugKeyDown("K")) PauseMoveSequence();
    if (input.GetDebugKeyDown("J")) PlayMoveSequence();
}

void GobController::FixedUpdate() {
    // Tilt steering runs whatever the cup is doing, the scan included.
    if (GameManager::Ins && GameManager::Ins->IsTilt()) {
        auto& world = engine().physics();
        const float x = engine().input().acceleration().x * kTiltGravity;
        // Both sides carry the factor kTiltGravity, so a change in acceleration smaller than
        // kTiltNoise leaves gravity alone. The y part is kept as it is.
        if (std::fabs(x - world.gravity().x) >= kTiltNoise * kTiltGravity)
            world.SetGravity({x, world.gravity().y});
    }
    // RotateGob's tween turns the body during the check; stepping it here as well would work
    // against that.
    if (isChecking || !rigidbody) return;
    const float r = rigidbody->rotation();
    float next = r;
    if (r > kTipAngle && isTilt)
        next = r - kTipStep;
    else if (r < 0 && !isTilt)
        next = r + kTipStep;
    // The cup rests at 0 and tips towards the negative kTipAngle, one kTipStep per physics tick.
    // The clamp cuts short a last step that would pass either end, and also brings a cup found
    // above 0 straight back to 0.
    next = std::clamp(next, kTipAngle, 0.0f);
    if (next != r) rigidbody->MoveRotation(next);
}

void GobController::GetSprite() {
    engine().log().Info("??");
    GameManager* gm = GameManager::Ins;
    if (!gm) return;
    const auto& cups = gm->cupData.cupDatas;
    const auto& lids = gm->lidData.lidDatas;
    const int cup = gm->IDCup(), lid = gm->IDLid();
    // A bad id keeps the picture shown rather than reading past the table.
    if (gobSr && cup >= 0 && cup < static_cast<int>(cups.size()))
        gobSr->SetArt(cups[static_cast<size_t>(cup)].cupSr);
    else if (gobSr)
        engine().log().Warning("cup id out of the table: " + std::to_string(cup));
    if (lidSr && lid >= 0 && lid < static_cast<int>(lids.size()))
        lidSr->SetArt(lids[static_cast<size_t>(lid)].lidSr);
    else if (lidSr)
        engine().log().Warning("lid id out of the table: " + std::to_string(lid));
}

void GobController::Refresh() {
    node().SetActive(true);
    Show(miniGob, true);
    Show(table, true);
    // Before SetPosition, which would otherwise move and scale the containers along with the cup
    // while they are still its children.
    DetachContainers();
    SetPosition();
    Show(Lid, false);
}

void GobController::SetPosition() {
    const Vec3 k = GameController::Ins ? GameController::Ins->SCALE_SIZE_SCREEN : Vec3::One();
    if (Node* g = GobPoint()) {
        const Vec3 p = g->position();
        // The height above the anchor grows with the screen scale: at a scale of 1.2 it is 1.2
        // times kHomeAboveBottom.
        node().SetPosition({p.x, p.y + kHomeAboveBottom * k.x, 0});
    }
    node().SetLocalScale(k);
    if (Node* m = MiniGobPoint()) {
        const Vec3 p = m->position();
        if (miniGob) miniGob->SetPosition({p.x, p.y, 0});
        // The stand's plate meets the preview cup's base at any scale.
        if (table) table->SetPosition({p.x, p.y + 0.2f * k.y, 0});
    }
    // The preview keeps to three tenths of the cup's size on each axis, so a scale of 1.2 gives
    // 0.36.
    if (miniGob) miniGob->SetLocalScale(k * 0.3f);
}

void GobController::Check() {
    // This is the flag CancelButton reads to refuse a press. The class's own isChecking is set
    // later, in RotateGob, so until then FixedUpdate can still step the cup's tilt.
    if (GameController::Ins) GameController::Ins->isChecking = true;
    StopMoveSequence();
    if (GameController::Ins && GameController::Ins->gamePlay)
        GameController::Ins->gamePlay->StopBonus();
    if (animation) {
        animation->Stop();
        PlayAnim("GobCheck");
    }
}

void GobController::CloseLid() {
    PlayGameSound(SoundType::Check);
}

// Both run side by side. The swings of gravity take about 0.6 seconds, while the rocking takes 1
// second and the scan 0.75 more, so gravity is normally restored before the result is asked for.
void GobController::ChangeGravity() {
    RotateGob();
    StartRoutine(Slosh());
}

void GobController::RotateGob() {
    if (edge) edge->SetEnabled(true);
    CountLiquid();
    // Set before the first swing, as FixedUpdate would otherwise clamp every positive angle back
    // to 0.
    isChecking = true;

    // Without a body the tween reads 0 and writes nothing but still takes its time, so the
    // sequence goes on to CheckResult.
    auto turnTo = [this](float deg, float seconds) {
        return tw::To([this] { return rigidbody ? rigidbody->rotation() : 0.0f; },
                      [this](float v) {
                          if (rigidbody) rigidbody->MoveRotation(v);
                      },
                      deg, seconds)
            .SetEase(tw::Ease::InOutSine);
    };
    s = tw::Sequence(engine());
    s.Append(turnTo(-10, 1.0f / 12));
    // Five full swings: 10, -10, 10, -10, 10. Each covers 20 degrees in 1/6 second, while the
    // opening and closing turns cover 10 in 1/12, so the average speed stays the same and the
    // whole rocking lasts 1/12 + 5/6 + 1/12 = 1 second.
    for (int i = 0; i < 5; ++i) s.Append(turnTo(i % 2 == 0 ? 10.0f : -10.0f, 1.0f / 6));
    s.Append(turnTo(0, 1.0f / 12));
    // Runs only when the cup is upright again. The scan starts at the cup's x and the anchor's
    // height, or at its own height when there is no anchor.
    s.AppendCallback([this] {
        ChangeAlphaLid(0.2f);
        if (Scan) {
            const Node* g = GobPoint();
            Scan->SetPosition({node().position().x, g ? g->position().y : Scan->position().y, 0});
            Scan->SetActive(true);
        }
    });
    if (Scan) s.Append(tw::MoveY(*Scan, scanMoveDis, 0.75f).SetEase(tw::Ease::Linear));
    s.OnComplete([this] {
        if (Scan) {
            if (const Node* g = GobPoint()) Scan->SetPosition(g->position());
            Scan->SetActive(false);
        }
        CheckResult();
        isChecking = false;
    });
    s.SetTarget(&node()).Play();
}

// Gravity is wholly sideways for the six steps, 20 and -20 by turns. The vector found at the start
// is kept in the coroutine across the waits and put back whole, y included.
engine::Routine GobController::Slosh() {
    auto& world = engine().physics();
    const Vec2 remembered = world.gravity();
    for (int i = 0; i < 6; ++i) {
        world.SetGravity({i % 2 == 0 ? 20.0f : -20.0f, 0});
        co_await engine::WaitSeconds{0.1f};
    }
    world.SetGravity(remembered);
}

void GobController::CheckResult() {
    if (GameController::Ins) GameController::Ins->CheckResult();
}

void GobController::ChangeAlphaLid(float a) {
    if (!lidSr) return;
    engine::Color c = lidSr->tint();
    c.a = a;
    lidSr->SetTint(c);
}

void GobController::Win() {
    Show(table, false);
    // Done before the clip starts, so that whatever it does to the cup's node carries the contents
    // along.
    AttachContainers();
    PlayAnim("GobWin");
    engine().log().Info("Win");
    Show(miniGob, false);
}

void GobController::LoseAnim(Node* miniGobOfWave) {
    Show(table, false);
    Show(Lid, true);
    AttachContainers();

    s = tw::Sequence(engine());
    if (Node* lose = LosePointGob())
        s.Append(tw::MoveTo(node(), lose->position(), 0.4f).SetEase(tw::Ease::Linear));
    s.Join(tw::ScaleTo(node(), 0.5f, 0.4f).SetEase(tw::Ease::Linear));
    if (Lid) {
        // Appended, so the lid tips only after the cup's 0.4 seconds of moving and shrinking. Its
        // turn and its shift then run together for 0.2 seconds.
        s.Append(tw::LocalRotateTo(*Lid, 30, 0.2f).SetEase(tw::Ease::Linear));
        s.Join(tw::LocalMoveTo(*Lid, {-0.7f, 2.95f, 0}, 0.2f).SetEase(tw::Ease::Linear));
    }
    s.SetTarget(&node()).Play();

    // The wave's preview cup travels at the same time on a sequence of its own; with null only the
    // large cup moves.
    if (miniGobOfWave) {
        tw::Sequence two(engine());
        if (Node* lose = LosePointMiniGob())
            two.Append(
                tw::MoveTo(*miniGobOfWave, lose->position(), 0.4f).SetEase(tw::Ease::Linear));
        two.Join(tw::ScaleTo(*miniGobOfWave, 0.45f, 0.4f).SetEase(tw::Ease::Linear));
        two.SetTarget(miniGobOfWave).Play();
    }
}

// The cup jumps to x 5, slides in to 2 within 0.2 seconds, then crosses to -2 in 12 seconds, a
// third of a unit per second. Reaching the far side starts the check by itself. The height is read
// once and kept throughout.
void GobController::BeginStar() {
    engine().log().Info("begins");
    const float y = node().position().y;
    node().SetPosition({5, y, 0});
    MoveToPos(node(), {2, y, 0}, 0.2f, [this, y] {
        MoveToPos(node(), {-2, y, 0}, 12, [this] { Check(); });
    });
}

// The cup leaves on the left, and BeginStar then sets it down on the right for another pass.
void GobController::WinStar() {
    const float y = node().position().y;
    MoveToPos(node(), {-5, y, 0}, 0.5f, [this] { BeginStar(); });
}

void GobController::HideAll() {
    node().SetActive(false);
    Show(miniGob, false);
    Show(table, false);
}

void GobController::ShowAll() {
    node().SetActive(true);
    Show(miniGob, true);
    Show(table, true);
}

// Plays a copy of the clip shifted to where the cup now stands. That copy is added under the
// clip's own name, so the clip as first found is kept in authored_ and every copy is built from
// it. With a key at x 1 and the cup at 2, the clip plays at 3; if the cup then stays at 3, the
// next play gives 4, where building on the last copy would give 6.
void GobController::PlayAnim(const std::string& name) {
    if (!animation) return;
    auto it = authored_.find(name);
    if (it == authored_.end()) {
        const engine::clips::Clip* clip = animation->GetClip(name);
        if (!clip) {
            animation->Play(name);  // warns
            return;
        }
        it = authored_.emplace(name, *clip).first;
    }
    const Vec3 pos = node().localPosition();
    const Vec3 scale = node().localScale();
    const float rot = node().localRotation();
    engine::clips::Clip placed(name);
    placed.SetLength(it->second.length()).SetLoop(it->second.loop());
    for (const auto& track : it->second.tracks()) {
        auto& out = placed.TrackFor(track.path(), track.property());
        for (const auto& key : track.keys()) {
            Vec3 v = key.value;
            // An empty path means the cup's own node; tracks of other nodes are copied unchanged.
            // Position and rotation are added to the present pose and scale is multiplied, so a
            // scale key of 0.5 on a cup at 1.2 gives 0.6.
            if (track.path().empty()) {
                switch (track.property()) {
                    case engine::clips::Property::Position:
                        v = pos + v;
                        break;
                    case engine::clips::Property::Rotation:
                        v.x += rot;
                        break;
                    case engine::clips::Property::Scale:
                        v = {v.x * scale.x, v.y * scale.y, v.z * scale.z};
                        break;
                    case engine::clips::Property::Alpha:
                        break;
                }
            }
            out.Key(key.time, v, key.ease);
        }
    }
    // Events have to be copied too, or the handlers bound in Awake would not be called from the
    // placed clip.
    for (const auto& e : it->second.events()) placed.Event(e.time, e.name);
    animation->AddClip(std::move(placed));
    animation->Play(name);
}

namespace {
// Looked up at each call. Entries stay null for what is not there, and both users skip them.
std::array<Node*, 3> Containers() {
    std::array<Node*, 3> out{LiquidContainer(), nullptr, nullptr};
    if (GameController* gc = GameController::Ins) {
        if (gc->seedSpawner) out[1] = gc->seedSpawner->_parent;
        if (gc->toppingSpawner) out[2] = gc->toppingSpawner->_parent;
    }
    return out;
}
}  // namespace

void GobController::DetachContainers() {
    for (Node* c : Containers()) {
        if (!c) continue;
        c->SetParent(nullptr, true);
        // LoseAnim shrinks the cup to 0.5 with the containers as its children; the reset keeps
        // such a scale out of the next level's contents.
        c->SetLocalScale(Vec3::One());
    }
}

void GobController::AttachContainers() {
    for (Node* c : Containers())
        if (c) c->SetParent(&node(), true);
}

// This and the three lookups below can give null, so callers test the result and leave out the
// placement or move that needs it.
Node* GobController::GobPoint() const {
    return AnchorNode(screenPoint, "gobPoint");
}
Node* GobController::MiniGobPoint() const {
    return AnchorNode(screenPoint, "miniGobPoint");
}
Node* GobController::LosePointGob() const {
    return AnchorNode(screenPoint, "losePointGob");
}
Node* GobController::LosePointMiniGob() const {
    return AnchorNode(screenPoint, "losePointMiniGob");
}
