#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Body;

namespace engine::physics {

class World;
class Collider;

enum class BodyType {
    /// Never moves by itself; moved only by code.
    Static,
    /// Moves by its velocity or by MovePosition/MoveRotation; pushes dynamic bodies, feels no
    /// forces.
    Kinematic,
    /// Moved by gravity, forces and contacts.
    Dynamic,
};

/// How a body starts. Every field can be changed later through `Body`.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    /// Linear velocity, metres per second.
    Vec2 velocity{};
    /// Angular velocity, degrees per second, counter-clockwise.
    float angularVelocity = 0;
    /// Mass in kilograms; 0 or less: from the colliders' densities and areas.
    float mass = 0;
    /// Linear drag, per second: 0 keeps speed, higher values slow the body down.
    float linearDamping = 0;
    /// Angular drag, per second.
    float angularDamping = 0.05f;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1;
    /// The body never turns.
    bool fixedRotation = false;
    /// Continuous collision against other moving bodies too, for small fast things.
    bool bullet = false;
    /// Lets the body sleep when it comes to rest (it wakes when touched or when gravity changes).
    bool allowSleep = true;
};

/// A rigid body on its node. Colliders on this node and on its children (down to the next Body)
/// make up its shape.
///
/// The body follows its node: switching the node (or this component) off takes it out of the
/// simulation with its colliders; switching it on puts it back where the node is now, with zero
/// velocity unless a velocity was set while it was off. Moving the node by code teleports the
/// body before the next step; after each step a moving body writes its world position and
/// rotation back to the node.
class Body : public Behaviour<Body> {
public:
    Body() = default;
    explicit Body(const BodyDef& def) : def_(def) {}
    /// A copy has the original's settings and velocity but no Box2D body of its own yet.
    Body(const Body& other);
    ~Body() override;

    BodyType type() const { return def_.type; }
    void SetType(BodyType type);

    /// Metres per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Adds `dv` to an awake body's velocity without restarting its count towards sleep (a
    /// nonzero SetVelocity wakes the body afresh); a sleeping body is left as it is.
    void AddVelocityKeepingSleep(Vec2 dv);
    /// Simulated and not asleep.
    bool isAwake() const;
    /// Wakes a sleeping body (and restarts its count towards sleep).
    void WakeUp();
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);

    /// Kilograms: the simulated mass once the body exists, else the configured one (0: from
    /// densities). Static and kinematic bodies simulate as massless.
    float mass() const;
    /// Overrides the mass from densities, keeping the centre; 0 or less goes back to densities.
    void SetMass(float kg);
    float linearDamping() const { return def_.linearDamping; }
    void SetLinearDamping(float perSecond);
    float angularDamping() const { return def_.angularDamping; }
    void SetAngularDamping(float perSecond);
    float gravityScale() const { return def_.gravityScale; }
    void SetGravityScale(float scale);
    bool fixedRotation() const { return def_.fixedRotation; }
    void SetFixedRotation(bool on);
    bool isBullet() const { return def_.bullet; }
    void SetBullet(bool on);

    /// World position (metres) and rotation (degrees) as simulated; the node's while the body
    /// is out of the simulation.
    Vec2 position() const;
    float rotation() const;
    /// Moves the body to `worldPosition` during the next step. A kinematic body travels there
    /// with the velocity that takes (pushing what is in the way) and keeps its own velocity
    /// afterwards; a static or dynamic body is teleported. Ignored while out of the simulation.
    void MovePosition(Vec2 worldPosition);
    /// The same for the rotation, degrees.
    void MoveRotation(float worldDegrees);

    /// In the simulation now.
    bool isSimulated() const { return simulated_; }
    /// The Box2D body, null until first switched on.
    b2Body* native() const { return native_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    friend class Collider;

    void Create();
    /// Takes over the colliders of its subtree that belong to it.
    void AdoptColliders();
    /// Re-applies the mass override after the fixtures changed.
    void ApplyMass();
    void TeleportToNode();
    /// Before a step: follow code moves, start pending moves.
    void SyncFromNode(float dt);
    /// After a step: finish moves and write the placement to the node.
    void SyncToNode();

    BodyDef def_;
    World* world_ = nullptr;
    b2Body* native_ = nullptr;
    std::vector<Collider*> colliders_;
    bool simulated_ = false;
    bool everEnabled_ = false;
    int liveIndex_ = -1;
    /// Node placement version last seen, and the one our own write-back produced.
    unsigned long seenVersion_ = 0;
    unsigned long writtenVersion_ = 0;
    /// Box2D placement last synchronised with the node, to skip writing an unmoved body.
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;
    /// Pending move targets (world metres, degrees); kept until a kinematic move ends.
    std::optional<Vec2> movePosition_;
    std::optional<float> moveRotation_;
    /// A kinematic move in flight, and the body's own velocity to restore after it.
    bool moving_ = false;
    Vec2 savedVelocity_;
    float savedAngularVelocity_ = 0;
    /// A static body moved by MovePosition/MoveRotation writes its new placement back once.
    bool writePending_ = false;
};

}  // namespace engine::physics
