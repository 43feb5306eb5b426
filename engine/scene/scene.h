#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class Engine;

/// The node tree and the component hooks. Components run in the order they were added.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();

    Node& root() { return *root_; }
    Engine& engine() const { return engine_; }

    /// A new node under `parent` (the root when null).
    Node& CreateNode(const std::string& name, Node* parent = nullptr);
    /// A deep copy of `original` with every component cloned, placed under `parent` (the root
    /// when null) at the template's local placement. The copy's own active flag is the template's.
    Node& Clone(const Node& original, Node* parent = nullptr);

    /// Wakes every component of the tree: Awake for all first, then OnEnable for all.
    void Begin();
    bool begun() const { return begun_; }

    void RunStarts();
    void RunFixedUpdate();
    /// With `pausedOnly`, only the components that run while the engine is paused.
    void RunUpdate(bool pausedOnly = false);
    void RunLateUpdate(bool pausedOnly = false);

    /// A fresh number for placement changes (see Node::placementVersion).
    unsigned long NextPlacementTick() { return ++placementClock_; }

private:
    friend class Node;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    void ActivationChanged(Node& node);  // node's activeInHierarchy flipped
    void WakeComponent(Component& c);
    void NotifyEnable(Component& c);
    void NotifyDisable(Component& c);

    // The components that may do something in one frame hook, in the order they were added:
    // those whose class has not shown the hook to be empty. Remade when one comes or is found idle.
    struct HookList {
        std::vector<Component*> components;
        bool stale = true;
    };
    void HookIdle(uint8_t hook);
    template <class Hook>
    void ForEachLive(uint8_t idleBit, HookList& list, Hook hook);

    Engine& engine_;
    std::unique_ptr<Node> root_;
    std::vector<Component*> components_;
    HookList updaters_, fixedUpdaters_, lateUpdaters_;
    bool startsPending_ = false;  // a component went live that has not started
    bool begun_ = false;
    bool tearingDown_ = false;
    unsigned long placementClock_ = 0;
};

}  // namespace engine
