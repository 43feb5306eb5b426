#pragma once
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine::physics {
class Body;
}

/// Base of every pooled object. A copy is in use while it is switched on in the scene; switching
/// it off is all it takes to give it back.
class PoolItem : public engine::Component {
public:
    /// The object's own node (placement and parent).
    engine::Node* m_transform = nullptr;
    /// The object that is switched on and off (the same node here).
    engine::Node* m_Obj = nullptr;
    /// Its own rigid body, if it has one.
    engine::physics::Body* rigidbody = nullptr;

    void Awake() override;
    std::unique_ptr<engine::Component> Clone() const override = 0;
};

/// Derive pooled components from this, like `Behaviour<T>`, so copies clone themselves.
template <class Derived>
class PoolBehaviour : public PoolItem {
public:
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// A plain pooled object with no behaviour of its own.
class PlainPoolItem : public PoolBehaviour<PlainPoolItem> {};
