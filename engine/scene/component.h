#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/routines/routine.h"

namespace engine {

class Node;
class Engine;
class Component;
namespace physics {
class Collider;
}

/// Maps the nodes and components of a template to their copies, so a cloned component can point
/// at its own copy's parts instead of the template's.
struct CloneMap {
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const Component*, Component*> components;
    template <class T>
    T* Map(T* original) const;
};

/// Behaviour attached to a node. The scene calls the hooks below; a component never outlives its
/// node. Derive from `Behaviour<T>` rather than from this class, so clones come for free.
class Component {
public:
    Component() = default;
    /// Copies carry the data fields only; the copy is not attached and has not awoken. Being of
    /// the same class, it has the same empty hooks.
    Component(const Component& other) : idleHooks_(other.idleHooks_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left empty, a frame hook tells the scene so on its first call, and is not called again.
    virtual void Update() { MarkIdle(kIdleUpdate); }
    virtual void FixedUpdate() { MarkIdle(kIdleFixedUpdate); }
    virtual void LateUpdate() { MarkIdle(kIdleLateUpdate); }
    virtual void OnDisable() {}
    /// Whether Update and LateUpdate still run while the engine is paused (Engine::SetPaused):
    /// for what plays over a paused game, such as a full-screen ad.
    virtual bool RunsWhilePaused() const { return false; }
    /// A physics contact began between a collider of this node and `other`; `otherTag` is the tag
    /// of the other collider's node.
    virtual void OnContactBegin(physics::Collider& /*other*/, const std::string& /*otherTag*/) {}
    /// After cloning: repoint references into the template at the copy's parts.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;

    Node& node() const { return *node_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Runs `routine` at once up to its first wait, then from the frame loop. It stops when this
    /// component is disabled or its node switched off. Refused (empty handle) while inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class Node;
    friend class Scene;
    static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    void MarkIdle(uint8_t hook);
    Node* node_ = nullptr;
    uint8_t idleHooks_ = 0;  // the frame hooks this component's class leaves empty
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
};

template <class Derived>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T>
T* CloneMap::Map(T* original) const {
    if (!original) return nullptr;
    if constexpr (std::is_base_of_v<Node, T> || std::is_same_v<T, Node>) {
        auto it = nodes.find(original);
        return it == nodes.end() ? original : it->second;
    } else {
        auto it = components.find(original);
        return it == components.end() ? original : static_cast<T*>(it->second);
    }
}

}  // namespace engine
