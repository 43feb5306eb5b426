/*
 * Runs a Box2D world in step with the scene's registered bodies and colliders. A step copies scene
 * changes into Box2D, advances it, writes the results back to the nodes and only then hands out
 * the contacts queued by the Box2D callbacks. Layer filtering uses a symmetric table of 32 masks.
 * Point and ray queries sync the scene first without advancing time, so they take account of nodes
 * moved since the last step. Bodies and colliders are held as raw pointers, so they must
 * unregister before they die.
 */
#include "engine/physics/world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"

namespace engine::physics {

namespace {

/// The collider a fixture was made for; null for fixtures made through `native()`.
Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Orders the two pointers, so (a, b) and (b, a) share one entry in touching_. The return type
// copies them out of the references std::minmax gives.
std::pair<Collider*, Collider*> PairKey(Collider* a, Collider* b) {
    return std::minmax(a, b);
}

// Guards both the array index and the shift: layer 32 would read past masks_ and shift a 32-bit
// value by its full width.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < World::kLayerCount;
}

/// The camera's visible height in world units (metres).
constexpr float kViewHeight = 10.0f;

}  // namespace

// Forwards Box2D's callbacks to the World. They run while Box2D is locked during its step, so
// BeginContact only queues events. Fixtures without a collider fall back to Box2D's own category
// and mask bits.
class World::Callbacks : public b2ContactListener, public b2ContactFilter {
public:
    explicit Callbacks(World& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.BeginContact(*contact); }
    void EndContact(b2Contact* contact) override { world_.EndContact(*contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb) return b2ContactFilter::ShouldCollide(a, b);
        return world_.ShouldCollide(*ca, *cb);
    }

private:
    World& world_;
};

World::World(Engine& engine)
    : engine_(engine),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2{gravity_.x, gravity_.y})) {
    masks_.fill(0xFFFFFFFFu);
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
}

// world_ is declared after callbacks_ and so is destroyed first: the listener and filter outlive
// the Box2D world that points at them.
World::~World() = default;

void World::SetGravity(Vec2 g) {
    if (g == gravity_) return;
    gravity_ = g;
    world_->SetGravity({g.x, g.y});
    // Box2D does not wake sleeping bodies when gravity changes, so a resting pile would otherwise
    // hang still.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsEnabled()) b->SetAwake(true);
}

void World::SetSolverIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void World::Step(float dt) {
    if (stepping_) {
        engine_.log().Warning("physics: Step called from a contact callback, ignored");
        return;
    }
    if (dt <= 0) return;
    // Stays set through DeliverContacts, so a Step from OnContactBegin is refused instead of
    // changing events_ while it is being walked.
    stepping_ = true;
    SyncFromScene(dt);
    world_->Step(dt, velocityIterations_, positionIterations_);
    SyncToScene();
    DeliverContacts();
    stepping_ = false;
}

// --- Layers ---------------------------------------------------------------------------------

void World::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        engine_.log().Warning("physics: layer pair " + std::to_string(a) + ", " +
                              std::to_string(b) + " is outside 0 to 31, ignored");
        return;
    }
    // Row `row` holds one bit per partner layer: for the pair 3, 5, row 3 gets bit 5 and row 5
    // gets bit 3. Both are written because LayersCollide reads only the row of its first argument.
    auto set = [&](int row, int col) {
        const uint32_t bit = 1u << col;
        masks_[static_cast<size_t>(row)] = collide ? masks_[static_cast<size_t>(row)] | bit
                                                   : masks_[static_cast<size_t>(row)] & ~bit;
    };
    set(a, b);
    set(b, a);
    for (Collider* c : colliders_)
        if (c->layer_ == a || c->layer_ == b) c->ApplyFilter();
}

bool World::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (LayerMask(a) >> b) & 1u;
}

bool World::ShouldCollide(const Collider& a, const Collider& b) const {
    return LayersCollide(a.layer_, b.layer_);
}

// --- Registration ---------------------------------------------------------------------------

void World::AddBody(Body& body) {
    if (body.liveIndex_ >= 0) return;
    body.liveIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
}

void World::RemoveBody(Body& body) {
    if (body.liveIndex_ < 0) return;
    Body* last = bodies_.back();
    // The last entry fills the gap: removing A from A, B, C leaves C, B with C at index 0.
    // Resetting the index to -1 must come last, since the removed body may itself be the last
    // entry.
    bodies_[static_cast<size_t>(body.liveIndex_)] = last;
    last->liveIndex_ = body.liveIndex_;
    bodies_.pop_back();
    body.liveIndex_ = -1;
}

void World::AddCollider(Collider& collider) {
    if (collider.liveIndex_ >= 0) return;
    collider.liveIndex_ = static_cast<int>(colliders_.size());
    // Enabling again gives a new, higher number, which puts the collider ahead in OverlapPoint's
    // tie-break.
    collider.enableOrder_ = ++enableClock_;
    colliders_.push_back(&collider);
}

void World::RemoveCollider(Collider& collider) {
    if (collider.liveIndex_ < 0) return;
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(collider.liveIndex_)] = last;
    last->liveIndex_ = collider.liveIndex_;
    colliders_.pop_back();
    collider.liveIndex_ = -1;
}

void World::Forget(Collider& collider) {
    // Entries are blanked, not erased: DeliverContacts may be walking the list by index, and an
    // erase would shift the events still to come.
    for (ContactEvent& e : events_)
        if (e.a == &collider || e.b == &collider) e = {nullptr, nullptr};
    std::erase_if(touching_, [&](const auto& entry) {
        return entry.first.first == &collider || entry.first.second == &collider;
    });
}

// --- Synchronisation ------------------------------------------------------------------------

void World::SyncFromScene(float dt) {
    for (Collider* c : colliders_) c->SyncFromScene();
    for (Body* b : bodies_) b->SyncFromNode(dt);
}

void World::SyncToScene() {
    for (Body* b : bodies_) b->SyncToNode();
}

bool World::SleepTouching(Body& body, const std::function<bool(const Body&)>& mayRest) {
    if (!body.isSimulated() || body.type() == BodyType::Static) return false;
    // Flood fill over touching contacts. `group` collects the bodies and none is put to sleep
    // until all have passed, so a false return leaves every body as it was.
    std::vector<b2Body*> group{body.native()}, stack{body.native()};
    std::unordered_set<b2Body*> seen{body.native()};
    while (!stack.empty()) {
        b2Body* b = stack.back();
        stack.pop_back();
        // A body made here directly (the benchmark's) has no component to ask.
        const auto* of = reinterpret_cast<const Body*>(b->GetUserData().pointer);
        if (!of || !b->IsSleepingAllowed() || !mayRest(*of)) return false;
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            if (!e->contact->IsTouching() || e->other->GetType() == b2_staticBody) continue;
            if (!seen.insert(e->other).second) continue;
            group.push_back(e->other);
            stack.push_back(e->other);
        }
    }
    for (b2Body* b : group) b->SetAwake(false);
    return true;
}

void World::WakeAround(b2Body& body) {
    if (!body.IsEnabled()) return;
    // What touched it before the move (and may have lost its support)...
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next)
        if (e->other->GetType() == b2_dynamicBody) e->other->SetAwake(true);
    // ...and what it overlaps now.
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    // The query compares bounding boxes, not exact shapes, so a close neighbour may be woken
    // without being touched.
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), child);
            world_->QueryAABB(&waker, box);
        }
    }
}

// --- Contacts -------------------------------------------------------------------------------

void World::BeginContact(b2Contact& contact) {
    Collider* a = ColliderOf(contact.GetFixtureA());
    Collider* b = ColliderOf(contact.GetFixtureB());
    if (!a || !b) return;
    if (a->fixtures_.size() > 1 || b->fixtures_.size() > 1) {
        // Counts touching fixture pairs. A box landing on two segments of a chain takes the count
        // from 0 to 1, which queues the event, then to 2, which returns here.
        if (touching_[PairKey(a, b)]++ > 0) return;  // another part of the pair already touches
    }
    events_.push_back({a, b});
}

// Works by pointer value alone and never dereferences a collider. Pairs of single-fixture
// colliders have no entry; a counted pair is erased at 0, so its next touch queues a new event.
void World::EndContact(b2Contact& contact) {
    if (touching_.empty()) return;
    auto it = touching_.find(
        PairKey(ColliderOf(contact.GetFixtureA()), ColliderOf(contact.GetFixtureB())));
    if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void World::DeliverContacts() {
    // Game code may switch things off (or make new contacts pending for the next step) while we
    // deliver, so every event is re-read before each call.
    auto notify = [&](size_t index, bool sideA, Node& target, const std::string& otherTag) {
        // Indexed, with the size read each time round, because a callback may add or remove
        // components and invalidate iterators.
        for (size_t k = 0; k < target.components().size(); ++k) {
            const ContactEvent& e = events_[index];
            if (!e.a || !e.b) return;
            Component* c = target.components()[k].get();
            if (c->isActiveAndEnabled()) c->OnContactBegin(sideA ? *e.b : *e.a, otherTag);
        }
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        for (bool sideA : {true, false}) {
            const ContactEvent& e = events_[i];
            if (!e.a || !e.b) break;
            Collider& self = sideA ? *e.a : *e.b;
            const std::string otherTag = (sideA ? e.b : e.a)->node().tag();
            Node& own = self.node();
            Node* bodyNode = self.body_ ? &self.body_->node() : nullptr;
            notify(i, sideA, own, otherTag);
            // A collider on its body's own node would otherwise be told twice.
            if (bodyNode && bodyNode != &own) notify(i, sideA, *bodyNode, otherTag);
        }
    }
    events_.clear();
}

// --- Queries --------------------------------------------------------------------------------

Collider* World::OverlapPoint(Vec2 worldPoint) {
    // A dt of 0 brings placements up to date without starting pending kinematic moves.
    SyncFromScene(0);
    struct Query : b2QueryCallback {
        b2Vec2 point;
        Collider* best = nullptr;
        float bestZ = 0;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            // The query box only gathers candidates; this exact test decides. Box2D's edge shapes
            // contain no point, so an EdgeCollider is never found.
            if (!c || !f->TestPoint(point)) return true;
            const float z = c->node().position().z;
            // Box2D reports fixtures in no useful order, so each is compared with the best so far:
            // z -1 beats z 0, and at equal z enable order 5 beats 3.
            if (!best || z < bestZ || (z == bestZ && c->enableOrder_ > best->enableOrder_)) {
                best = c;
                bestZ = z;
            }
            return true;
        }
    } query;
    query.point.Set(worldPoint.x, worldPoint.y);
    constexpr float kPad = 1e-4f;
    b2AABB box;
    box.lowerBound.Set(worldPoint.x - kPad, worldPoint.y - kPad);
    box.upperBound.Set(worldPoint.x + kPad, worldPoint.y + kPad);
    world_->QueryAABB(&query, box);
    return query.best;
}

RaycastHit World::RaycastFirst(Vec2 from, Vec2 to, bool includeTriggers) {
    // Box2D asserts on a ray without length.
    if ((to - from).Length() < 1e-6f) return {};
    SyncFromScene(0);
    struct Ray : b2RayCastCallback {
        bool triggers = true;
        RaycastHit hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = ColliderOf(f);
            if (!c || (!triggers && f->IsSensor())) return -1;  // ignore, go on
            hit = {c, {point.x, point.y}, {normal.x, normal.y}, fraction};
            // Box2D may report hits out of order. After a hit at 0.6 the ray is cut there, so one
            // at 0.8 is no longer reported and one at 0.4 replaces it.
            return fraction;  // only nearer hits from now on
        }
    } ray;
    ray.triggers = includeTriggers;
    world_->RayCast(&ray, {from.x, from.y}, {to.x, to.y});
    return ray.hit;
}

Vec2 World::ScreenToWorld(float px, float py) const {
    const float w = static_cast<float>(engine_.screenWidth());
    const float h = static_cast<float>(engine_.screenHeight());
    if (h <= 0) return {};
    // On a 1080 by 1920 screen this is 192: pixel (540, 960) maps to (0, 0) and the top right
    // corner (1080, 0) to (2.8125, 5).
    const float pixelsPerMetre = h / kViewHeight;
    return {(px - 0.5f * w) / pixelsPerMetre, (0.5f * h - py) / pixelsPerMetre};
}

Collider* World::ColliderAtScreen(float px, float py) {
    return OverlapPoint(ScreenToWorld(px, py));
}

}  // namespace engine::physics
