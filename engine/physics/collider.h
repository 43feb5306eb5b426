#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class b2Body;
class b2Fixture;

namespace engine::physics {

class World;
class Body;
class ShapeBuilder;

/// The surface of a collider.
struct ColliderMaterial {
    /// Coulomb friction, usually 0 to 1; a pair uses the square root of the product of both.
    float friction = 0.4f;
    /// Bounciness, 0 (none) to 1; a pair uses the larger of both.
    float restitution = 0;
    /// Kilograms per square metre; gives a dynamic body its mass unless `BodyDef::mass` is set.
    float density = 1;
};

/// The shape of a node for physics: the base of the circle, box, polygon and edge colliders.
///
/// A collider belongs to the nearest `Body` on its node or up its parents; its shape is placed by
/// its node's placement relative to that body's node and scaled by its node's lossy scale. A
/// collider with no Body above it gets a static body of its own, which follows its node when code
/// moves it. The collider's layer is its node's `layer()`, and follows it when it changes. A
/// trigger reports contacts but pushes nothing.
///
/// Shapes too small for Box2D (a node scaled to 0, a polygon with no area) are left out with a
/// log line until they are big enough again.
class Collider : public Component {
public:
    Collider() = default;
    Collider(ColliderMaterial material, bool isTrigger)
        : material_(material), isTrigger_(isTrigger) {}
    /// A copy has the original's shape and surface but no fixtures of its own yet.
    Collider(const Collider& other);
    ~Collider() override;

    const ColliderMaterial& material() const { return material_; }
    float friction() const { return material_.friction; }
    void SetFriction(float friction);
    float restitution() const { return material_.restitution; }
    void SetRestitution(float restitution);
    float density() const { return material_.density; }
    void SetDensity(float kgPerSquareMetre);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);

    /// The Body this collider belongs to; null when it has a static body of its own.
    Body* attachedBody() const;
    /// Part of the simulation now (attached with at least one fixture).
    bool isSimulated() const;
    /// Whether the world point lies inside this collider's shape as simulated.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// The Box2D fixtures: one per shape part (an edge chain or a long polygon has several).
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Adds the shape in the node's own space; the builder places and scales it.
    virtual void MakeShapes(ShapeBuilder& builder) const = 0;
    /// Call after a shape parameter changed.
    void ShapeChanged();

private:
    friend class World;
    friend class Body;
    friend class ShapeBuilder;

    Body* FindBody() const;
    /// Builds the fixtures on the right body, or waits for that body to be switched on.
    void TryAttach();
    void Detach();
    /// Attaches to another body if the nearest one changed.
    void Resolve();
    void Rebuild();
    /// The owning Body is being destroyed together with every fixture on it.
    void OnOwnerGone();
    b2Body* Target() const;
    Affine ComputeFrame() const;
    void BuildFixtures();
    void DestroyFixtures();
    void ApplyFilter();
    void TeleportOwnBody();
    /// Before a step: follow layer, placement, scale and parent changes.
    void SyncFromScene();

    ColliderMaterial material_;
    bool isTrigger_ = false;

    World* world_ = nullptr;
    Body* body_ = nullptr;
    b2Body* ownBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool attached_ = false;
    int layer_ = 0;
    int liveIndex_ = -1;
    unsigned long enableOrder_ = 0;
    unsigned long seenVersion_ = 0;
    /// Node space to body space, as the fixtures were built.
    Affine frame_;
};

/// Gives a concrete collider its `Clone`, like `Behaviour<T>` does for plain components.
template <class Derived>
class ColliderBehaviour : public Collider {
public:
    using Collider::Collider;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine::physics
