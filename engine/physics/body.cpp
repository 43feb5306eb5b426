/*
 * Ties a scene node to a Box2D body and keeps their placements in step. While the body is
 * simulated Box2D owns the velocity; otherwise def_ holds the one to start with. SyncFromNode runs
 * before a step to follow node changes and start requested moves, and SyncToNode runs after it to
 * finish them and write the result back. Placement versions and the last synchronised position
 * tell a move made by code from the body's own write.
 */
#include "engine/physics/body.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"

namespace engine::physics {

namespace {

b2BodyType ToNative(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

// While the original is simulated its def_ velocities may be stale, so the current ones are read
// from Box2D. Its native body and collider list are not copied.
Body::Body(const Body& other) : Behaviour<Body>(other), def_(other.def_) {
    if (other.simulated_) {
        def_.velocity = other.velocity();
        def_.angularVelocity = other.angularVelocity();
    }
}

Body::~Body() {
    if (!world_) return;
    // Colliders must drop their fixture pointers before DestroyBody frees the fixtures.
    // OnOwnerGone leaves colliders_ alone, so the loop can run over it.
    for (Collider* c : colliders_) c->OnOwnerGone();
    colliders_.clear();
    if (liveIndex_ >= 0) world_->RemoveBody(*this);
    if (native_) world_->native().DestroyBody(native_);
}

void Body::Awake() {
    world_ = &engine().physics();
}

void Body::OnEnable() {
    // A collider enabled earlier may already have created the native body through TryAttach; the
    // other branch then brings its placement and velocity up to date.
    if (!native_) {
        Create();
    } else {
        TeleportToNode();
        native_->SetLinearVelocity({def_.velocity.x, def_.velocity.y});
        native_->SetAngularVelocity(def_.angularVelocity * kDegToRad);
        native_->SetEnabled(true);
        // Box2D's velocity setters wake a body only for a nonzero value, so one starting at rest
        // needs this to begin falling.
        if (def_.type != BodyType::Static) native_->SetAwake(true);
        world_->WakeAround(*native_);
    }
    simulated_ = true;
    world_->AddBody(*this);
    // Adoption is needed once: colliders attached to a body stay in its list while it is disabled.
    if (!everEnabled_) {
        everEnabled_ = true;
        AdoptColliders();
    }
}

void Body::OnDisable() {
    if (native_) native_->SetEnabled(false);
    // Clearing these makes the next OnEnable start at rest, unless a setter stores a new velocity
    // in def_ meanwhile. Pending moves are dropped too, so no old target is applied later.
    def_.velocity = {};
    def_.angularVelocity = 0;
    movePosition_.reset();
    moveRotation_.reset();
    moving_ = false;
    writePending_ = false;
    simulated_ = false;
    world_->RemoveBody(*this);
}

void Body::Create() {
    b2BodyDef bd;
    bd.type = ToNative(def_.type);
    const Vec3 p = node().position();
    bd.position.Set(p.x, p.y);
    bd.angle = node().rotation() * kDegToRad;
    bd.linearVelocity.Set(def_.velocity.x, def_.velocity.y);
    bd.angularVelocity = def_.angularVelocity * kDegToRad;
    bd.linearDamping = def_.linearDamping;
    bd.angularDamping = def_.angularDamping;
    bd.allowSleep = def_.allowSleep;
    bd.fixedRotation = def_.fixedRotation;
    bd.bullet = def_.bullet;
    bd.gravityScale = def_.gravityScale;
    // Leads from the Box2D body back to this object, so this address must stay valid until the
    // destructor destroys the native body.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    native_ = world_->native().CreateBody(&bd);
    // Recording the starting placement and version keeps the first sync from teleporting the body
    // or writing an unmoved one back.
    lastX_ = bd.position.x;
    lastY_ = bd.position.y;
    lastAngle_ = bd.angle;
    seenVersion_ = node().placementVersion();
}

void Body::AdoptColliders() {
    std::vector<Collider*> colliders;
    node().GetComponentsInChildren(colliders);
    // Resolve looks up the nearest Body for itself, so a collider under a nested Body is not taken
    // over here.
    for (Collider* c : colliders)
        if (c->liveIndex_ >= 0) c->Resolve();
}

void Body::ApplyMass() {
    if (!native_ || native_->GetType() != b2_dynamicBody || def_.mass <= 0) return;
    b2MassData md;
    native_->GetMassData(&md);
    // Box2D keeps the inertia about the body origin; scale the part about the centre of mass.
    const float c2 = b2Dot(md.center, md.center);
    const float centreInertia = (md.I - md.mass * c2) * (md.mass > 0 ? def_.mass / md.mass : 0);
    md.mass = def_.mass;
    // Box2D asserts on an inertia that rounds to nothing: such a body just does not turn.
    md.I = centreInertia > 1e-5f * md.mass * c2 + 1e-9f ? centreInertia + md.mass * c2 : 0;
    native_->SetMassData(&md);
}

// --- Settings -------------------------------------------------------------------------------

void Body::SetType(BodyType type) {
    def_.type = type;
    if (!native_) return;
    // Box2D recomputes the mass from the fixtures when the type changes, so the override has to be
    // applied again afterwards.
    native_->SetType(ToNative(type));
    ApplyMass();
}

Vec2 Body::velocity() const {
    if (!simulated_) return def_.velocity;
    const b2Vec2 v = native_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::SetVelocity(Vec2 v) {
    if (simulated_)
        native_->SetLinearVelocity({v.x, v.y});
    else
        def_.velocity = v;
}

void Body::AddVelocityKeepingSleep(Vec2 dv) {
    if (!simulated_) {
        def_.velocity = def_.velocity + dv;
        return;
    }
    // Checked first because Box2D ignores a non-waking impulse on a sleeping body anyway.
    if (!native_->IsAwake()) return;
    // Box2D's own setter restarts the sleep count; an impulse that doesn't wake does not.
    native_->ApplyLinearImpulseToCenter(native_->GetMass() * b2Vec2{dv.x, dv.y}, false);
}

bool Body::isAwake() const {
    return simulated_ && native_->IsAwake();
}

void Body::WakeUp() {
    if (simulated_ && def_.type != BodyType::Static) native_->SetAwake(true);
}

float Body::angularVelocity() const {
    return simulated_ ? native_->GetAngularVelocity() * kRadToDeg : def_.angularVelocity;
}

void Body::SetAngularVelocity(float degPerSecond) {
    if (simulated_)
        native_->SetAngularVelocity(degPerSecond * kDegToRad);
    else
        def_.angularVelocity = degPerSecond;
}

float Body::mass() const {
    return native_ ? native_->GetMass() : def_.mass;
}

void Body::SetMass(float kg) {
    def_.mass = kg;
    if (!native_) return;
    if (kg > 0)
        ApplyMass();
    else
        native_->ResetMassData();
}

void Body::SetLinearDamping(float perSecond) {
    // Settings are kept in def_ even when a native body exists: the getters and the copy
    // constructor read them there, and Create builds from them.
    def_.linearDamping = perSecond;
    if (native_) native_->SetLinearDamping(perSecond);
}

void Body::SetAngularDamping(float perSecond) {
    def_.angularDamping = perSecond;
    if (native_) native_->SetAngularDamping(perSecond);
}

void Body::SetGravityScale(float scale) {
    def_.gravityScale = scale;
    if (native_) native_->SetGravityScale(scale);
}

void Body::SetFixedRotation(bool on) {
    def_.fixedRotation = on;
    if (!native_) return;
    native_->SetFixedRotation(on);  // resets the mass data
    ApplyMass();
}

void Body::SetBullet(bool on) {
    def_.bullet = on;
    if (native_) native_->SetBullet(on);
}

// --- Placement ------------------------------------------------------------------------------

Vec2 Body::position() const {
    if (!simulated_) {
        const Vec3 p = node().position();
        return {p.x, p.y};
    }
    const b2Vec2 p = native_->GetPosition();
    return {p.x, p.y};
}

float Body::rotation() const {
    return simulated_ ? native_->GetAngle() * kRadToDeg : node().rotation();
}

void Body::MovePosition(Vec2 worldPosition) {
    // Stores the target for the next SyncFromNode; a later call before then replaces it.
    if (simulated_) movePosition_ = worldPosition;
}

void Body::MoveRotation(float worldDegrees) {
    if (simulated_) moveRotation_ = worldDegrees;
}

void Body::TeleportToNode() {
    const Vec3 p = node().position();
    const float angle = node().rotation() * kDegToRad;
    native_->SetTransform({p.x, p.y}, angle);
    // These match what Box2D now holds, so SyncToNode does not write the same placement back to
    // the node.
    lastX_ = p.x;
    lastY_ = p.y;
    lastAngle_ = angle;
    seenVersion_ = node().placementVersion();
}

void Body::SyncFromNode(float dt) {
    // Code moves come first, so a pending move starts from the node's new placement.
    if (node().placementVersion() != seenVersion_) {
        TeleportToNode();
        if (def_.type != BodyType::Static) native_->SetAwake(true);
        world_->WakeAround(*native_);
    }
    // With no time step there is no velocity to compute, so the targets stay pending.
    if (dt <= 0 || (!movePosition_ && !moveRotation_)) return;

    const b2Vec2 pos = native_->GetPosition();
    const float angle = native_->GetAngle();
    const b2Vec2 target = movePosition_ ? b2Vec2{movePosition_->x, movePosition_->y} : pos;
    const float targetAngle = moveRotation_ ? *moveRotation_ * kDegToRad : angle;
    if (def_.type == BodyType::Kinematic) {
        // Travel there within the step, so what it carries is pushed, not overlapped.
        const b2Vec2 v = native_->GetLinearVelocity();
        savedVelocity_ = {v.x, v.y};
        savedAngularVelocity_ = native_->GetAngularVelocity();
        // Going from x = 1 to x = 1.5 in a step of 0.02 s takes 25 m/s. The targets are kept,
        // because SyncToNode needs them to land exactly.
        if (movePosition_) native_->SetLinearVelocity((1.0f / dt) * (target - pos));
        if (moveRotation_) native_->SetAngularVelocity((targetAngle - angle) / dt);
        native_->SetAwake(true);
        moving_ = true;
        return;
    }
    native_->SetTransform(target, targetAngle);
    if (def_.type == BodyType::Dynamic) native_->SetAwake(true);
    world_->WakeAround(*native_);
    // SyncToNode skips static bodies, so this flag lets the new placement through once.
    writePending_ = def_.type == BodyType::Static;
    movePosition_.reset();
    moveRotation_.reset();
}

void Body::SyncToNode() {
    if (moving_) {
        // Land exactly on the target, then give the body its own velocity back.
        const b2Vec2 pos =
            movePosition_ ? b2Vec2{movePosition_->x, movePosition_->y} : native_->GetPosition();
        const float angle = moveRotation_ ? *moveRotation_ * kDegToRad : native_->GetAngle();
        // The solver may have stopped short of the target or rounded past it, so the placement is
        // set outright before the borrowed velocity is replaced.
        native_->SetTransform(pos, angle);
        native_->SetLinearVelocity({savedVelocity_.x, savedVelocity_.y});
        native_->SetAngularVelocity(savedAngularVelocity_);
        movePosition_.reset();
        moveRotation_.reset();
        moving_ = false;
    }
    if (def_.type == BodyType::Static && !writePending_) return;
    writePending_ = false;
    const b2Vec2 p = native_->GetPosition();
    const float angle = native_->GetAngle();
    // Exact comparison is intended: a resting body keeps identical values, and skipping the write
    // leaves the node's placement version alone.
    if (p.x == lastX_ && p.y == lastY_ && angle == lastAngle_) return;
    lastX_ = p.x;
    lastY_ = p.y;
    lastAngle_ = angle;
    // World placement into the node's local one, as SetPosition/SetRotation would, with the
    // parent's transform computed once and the node's own depth kept.
    Node& n = node();
    const float z = n.localPosition().z;
    if (const Node* parent = n.parent()) {
        const Vec2 local = parent->worldMatrix().Inverse().Apply({p.x, p.y});
        n.SetLocalPosition({local.x, local.y, z});
        // A world angle of 90 degrees under a parent turned by 30 gives a local angle of 60.
        n.SetLocalRotation(angle * kRadToDeg - parent->rotation());
    } else {
        n.SetLocalPosition({p.x, p.y, z});
        n.SetLocalRotation(angle * kRadToDeg);
    }
    // Our own write is not a code move: remember its version so the next step does not teleport.
    seenVersion_ = writtenVersion_ = n.placementVersion();
}

}  // namespace engine::physics
