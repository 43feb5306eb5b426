/*
 * Gives a node's shape to Box2D as fixtures, either on the nearest Body up the tree or on a static
 * body of its own when there is none. TryAttach and Detach form the pair that sets up and undoes
 * this link, and Resolve repeats them when the owner has changed. SyncFromScene picks up layer,
 * placement and parent changes, rebuilding fixtures only if the shape's frame relative to its body
 * has changed.
 */
#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"

namespace engine::physics {

namespace {

/// The node's world placement without its scale: what a Box2D body can follow.
Affine RigidFrame(const Node& n) {
    return Affine::Trs(n.position(), n.rotation(), Vec3::One());
}

// The tolerance absorbs rounding in the recomputed matrices, which would otherwise cause needless
// rebuilds as a body and its colliders move together.
bool SameFrame(const Affine& p, const Affine& q) {
    constexpr float kEps = 1e-5f;
    return std::abs(p.a - q.a) < kEps && std::abs(p.b - q.b) < kEps && std::abs(p.c - q.c) < kEps &&
           std::abs(p.d - q.d) < kEps && std::abs(p.tx - q.tx) < kEps &&
           std::abs(p.ty - q.ty) < kEps;
}

int ClampLayer(int layer) {
    return std::clamp(layer, 0, World::kLayerCount - 1);
}

}  // namespace

Collider::Collider(const Collider& other)
    : Component(other), material_(other.material_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    if (!world_) return;
    // Detach uses world_ and the owner's list, so it runs before the world forgets this collider.
    Detach();
    if (liveIndex_ >= 0) world_->RemoveCollider(*this);
    world_->Forget(*this);
}

void Collider::Awake() {
    world_ = &engine().physics();
}

void Collider::OnEnable() {
    world_->AddCollider(*this);
    TryAttach();
}

void Collider::OnDisable() {
    Detach();
    world_->RemoveCollider(*this);
}

// --- Surface --------------------------------------------------------------------------------

void Collider::SetFriction(float friction) {
    material_.friction = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
    // Box2D mixes a pair's values when their contact starts: refresh the running ones.
    if (b2Body* t = Target())
        for (b2ContactEdge* e = t->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void Collider::SetRestitution(float restitution) {
    material_.restitution = restitution;
    for (b2Fixture* f : fixtures_) f->SetRestitution(restitution);
    if (b2Body* t = Target())
        for (b2ContactEdge* e = t->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void Collider::SetDensity(float kgPerSquareMetre) {
    material_.density = kgPerSquareMetre;
    for (b2Fixture* f : fixtures_) f->SetDensity(kgPerSquareMetre);
    if (body_ && body_->native_) {
        // Box2D does not update a body's mass when a fixture's density changes. The reset does
        // that, and ApplyMass then restores any override.
        body_->native_->ResetMassData();
        body_->ApplyMass();
    }
}

void Collider::SetTrigger(bool on) {
    isTrigger_ = on;
    for (b2Fixture* f : fixtures_) f->SetSensor(on);
}

Body* Collider::attachedBody() const {
    return attached_ ? body_ : FindBody();
}

bool Collider::isSimulated() const {
    b2Body* t = Target();
    return attached_ && !fixtures_.empty() && t && t->IsEnabled();
}

bool Collider::OverlapPoint(Vec2 worldPoint) const {
    if (!isSimulated()) return false;
    return std::any_of(fixtures_.begin(), fixtures_.end(), [&](b2Fixture* f) {
        return f->TestPoint({worldPoint.x, worldPoint.y});
    });
}

void Collider::ShapeChanged() {
    if (attached_) Rebuild();
}

// --- Attachment -----------------------------------------------------------------------------

Body* Collider::FindBody() const {
    // The search starts at the collider's own node, so a Body there wins over one on a parent.
    for (const Node* n = &node(); n; n = n->parent())
        if (Body* b = n->GetComponent<Body>()) return b;
    return nullptr;
}

b2Body* Collider::Target() const {
    return body_ ? body_->native_ : ownBody_;
}

void Collider::TryAttach() {
    if (attached_) return;
    Body* owner = FindBody();
    if (owner) {
        if (!owner->native_) {
            if (!owner->isActiveAndEnabled()) return;  // joins when that body is switched on
            // The collider can be enabled before its body, so the native body is made early;
            // Body::OnEnable copes with finding it there.
            owner->Create();
        }
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec3 p = node().position();
        def.position.Set(p.x, p.y);
        def.angle = node().rotation() * kDegToRad;
        ownBody_ = world_->native().CreateBody(&def);
    }
    // body_ must be set before ComputeFrame and BuildFixtures, since both use it to choose the
    // body they work against.
    body_ = owner;
    attached_ = true;
    layer_ = ClampLayer(node().layer());
    seenVersion_ = node().placementVersion();
    frame_ = ComputeFrame();
    BuildFixtures();
    if (body_) {
        body_->colliders_.push_back(this);
        body_->ApplyMass();
    }
    if (ownBody_) world_->WakeAround(*ownBody_);
}

void Collider::Detach() {
    if (!attached_) return;
    // Fixtures go first, while Target() can still find the body that holds them.
    DestroyFixtures();
    if (ownBody_) {
        world_->native().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (body_) {
        std::erase(body_->colliders_, this);
        // Box2D recomputed the mass when the fixtures went, so the override is applied to what
        // remains.
        body_->ApplyMass();
        body_ = nullptr;
    }
    attached_ = false;
}

void Collider::Resolve() {
    if (attached_ && FindBody() == body_) return;
    Detach();
    TryAttach();
}

void Collider::OnOwnerGone() {
    fixtures_.clear();  // Box2D destroys them with the body
    body_ = nullptr;
    attached_ = false;
}

// --- Shape ----------------------------------------------------------------------------------

Affine Collider::ComputeFrame() const {
    const Node& bodyNode = body_ ? body_->node() : node();
    // Gives the collider's placement as seen from its body: with an unrotated body at (10, 0) and
    // the collider's node at (12, 0), the offset is (2, 0). The node's scale stays in the result
    // because a Box2D body cannot carry one.
    return RigidFrame(bodyNode).Inverse() * node().worldMatrix();
}

void Collider::BuildFixtures() {
    b2Body* target = Target();
    if (!target) return;
    // The builder gets one scale factor, the larger absolute value: (2, -3) gives 3.
    const Vec3 s = node().lossyScale();
    ShapeBuilder builder(*this, *target, frame_, std::max(std::abs(s.x), std::abs(s.y)));
    MakeShapes(builder);
}

void Collider::DestroyFixtures() {
    if (b2Body* target = Target())
        for (b2Fixture* f : fixtures_) target->DestroyFixture(f);
    fixtures_.clear();
}

void Collider::Rebuild() {
    if (!Target()) return;
    // The old fixtures must go before new ones are built, or both sets would collide.
    DestroyFixtures();
    frame_ = ComputeFrame();
    BuildFixtures();
    if (body_) body_->ApplyMass();
}

void Collider::ApplyFilter() {
    layer_ = ClampLayer(node().layer());
    // The world's contact filter reads layer_; Refilter makes Box2D ask it again.
    for (b2Fixture* f : fixtures_) f->Refilter();
    // A sleeping body would rest on what it no longer touches.
    if (b2Body* t = Target()) {
        if (t->GetType() == b2_staticBody)
            world_->WakeAround(*t);
        else
            t->SetAwake(true);
    }
}

void Collider::TeleportOwnBody() {
    const Vec3 p = node().position();
    ownBody_->SetTransform({p.x, p.y}, node().rotation() * kDegToRad);
    world_->WakeAround(*ownBody_);
}

void Collider::SyncFromScene() {
    // A collider still waiting for its body tries again here.
    if (!attached_) return TryAttach();
    if (ClampLayer(node().layer()) != layer_) ApplyFilter();
    const unsigned long version = node().placementVersion();
    if (version == seenVersion_) return;
    // Stored before the early return below, so the same write-back is not examined again on the
    // next call.
    seenVersion_ = version;
    if (body_ && version == body_->writtenVersion_) return;  // only the body's own write-back
    // A changed placement version can also come from a new parent, which may put the collider
    // under a different Body.
    if (FindBody() != body_) {
        Detach();
        return TryAttach();
    }
    if (ownBody_) TeleportOwnBody();
    // Moving a collider that has its own body leaves this frame unchanged, so a plain move needs
    // no new fixtures; a change of scale does.
    if (!SameFrame(ComputeFrame(), frame_)) Rebuild();
}

}  // namespace engine::physics
