#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace engine {
class Engine;
class Node;
namespace physics {

class Body;
class Collider;

/// What a ray met first.
struct RaycastHit {
    /// The collider hit; null when the ray met nothing.
    Collider* collider = nullptr;
    /// World point of the hit, metres.
    Vec2 point;
    /// Surface normal at the hit, unit length, pointing out of the collider.
    Vec2 normal;
    /// Where along the ray: 0 at its start, 1 at its end.
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// The 2D physics world, a Box2D world with the scene glued on.
///
/// Units: 1 world unit = 1 metre, masses in kilograms, time in seconds, angles in degrees
/// (counter-clockwise). The world camera shows 10 m of height centred on (0, 0), +y up: 5.625 m
/// wide on a 9:16 portrait screen. Box2D is tuned for moving objects of 0.1 to 10 m, which fits
/// that view.
///
/// Each fixed step (0.02 s, from the frame loop) runs in this order:
///   1. scene to physics: colliders follow layer, shape and parent changes; bodies whose node was
///      moved by code are teleported to it; pending kinematic moves become one step of velocity;
///   2. the Box2D step;
///   3. physics to scene: moving bodies write their world position and rotation to their node;
///   4. the contacts that began during the step are delivered to `Component::OnContactBegin` of
///      both colliders' nodes (and of their bodies' nodes where those differ), to the components
///      that are still active by then. Game code never runs inside Box2D's own callbacks.
class World {
public:
    static constexpr int kLayerCount = 32;
    /// Box2D's recommended iteration counts; a settled pile of 300 liquid drops stays in its cup
    /// with them at 50 steps per second.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Metres per second squared; (0, -9.81) at start.
    Vec2 gravity() const { return gravity_; }
    /// A change wakes every sleeping dynamic body, so a settled pile follows a tilt.
    void SetGravity(Vec2 g);

    /// Puts `body` and every body touching it, directly or through others, to sleep at once,
    /// if each of them may sleep and `mayRest` holds for it; a static body ends the search. Returns
    /// whether they sleep. For a pile that Box2D's own tolerance never lets rest: the group wakes
    /// as usual, when something touches it, moves it or gravity changes.
    bool SleepTouching(Body& body, const std::function<bool(const Body&)>& mayRest);

    /// One fixed step of `dt` seconds, then the contact callbacks.
    void Step(float dt);
    void SetSolverIterations(int velocity, int position);

    /// Whether colliders on layers `a` and `b` (0 to 31) touch; every pair does at start.
    /// Symmetric. A change refilters the live colliders of both layers at once.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    /// The collider containing `worldPoint` nearest the camera (smallest world z of its node; on
    /// a tie the one enabled last), or null. Triggers count.
    Collider* OverlapPoint(Vec2 worldPoint);
    /// The first collider the segment from `from` to `to` meets; empty when none or when the
    /// segment has no length.
    RaycastHit RaycastFirst(Vec2 from, Vec2 to, bool includeTriggers = true);
    /// A window pixel (from the top-left, y down) to the world point under it, for the world
    /// camera described above and the engine's screen size.
    Vec2 ScreenToWorld(float px, float py) const;
    /// `OverlapPoint` under a window pixel: what a tap touches.
    Collider* ColliderAtScreen(float px, float py);

    /// Raw access for the benchmark and the liquid code. Bodies and fixtures made here are not
    /// seen by the scene.
    b2World& native() { return *world_; }
    Engine& engine() const { return engine_; }

private:
    friend class Body;
    friend class Collider;
    class Callbacks;  // Box2D's contact listener and filter
    struct ContactEvent {
        Collider* a;
        Collider* b;
    };

    // Registration of live components (OnEnable to OnDisable), swap-removed by index.
    void AddBody(Body& body);
    void RemoveBody(Body& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// A collider is going away: drop it from pending contacts.
    void Forget(Collider& collider);
    uint32_t LayerMask(int layer) const { return masks_[static_cast<size_t>(layer)]; }

    /// Scene to physics; `dt` > 0 also starts the pending kinematic moves (only a step does).
    void SyncFromScene(float dt);
    void SyncToScene();
    /// Wakes the dynamic bodies overlapping `body`, which Box2D leaves asleep after a teleport.
    void WakeAround(b2Body& body);
    void DeliverContacts();
    void BeginContact(b2Contact& contact);
    void EndContact(b2Contact& contact);
    /// Box2D's filter bits are 16 wide, so the 32 layers are matched here instead.
    bool ShouldCollide(const Collider& a, const Collider& b) const;

    Engine& engine_;
    Vec2 gravity_{0, -9.81f};
    int velocityIterations_ = kVelocityIterations;
    int positionIterations_ = kPositionIterations;
    std::unique_ptr<Callbacks> callbacks_;
    std::unique_ptr<b2World> world_;
    std::array<uint32_t, kLayerCount> masks_;
    std::vector<Body*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<ContactEvent> events_;
    /// Touching fixture pairs of colliders made of several fixtures, so such a pair begins once.
    std::map<std::pair<Collider*, Collider*>, int> touching_;
    unsigned long enableClock_ = 0;
    bool stepping_ = false;
};

}  // namespace physics
}  // namespace engine
