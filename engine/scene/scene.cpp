/*
 * Drives the life of the components on a node tree: Awake once, OnEnable and OnDisable as they go
 * live or stop, Start before the first update, then the frame hooks. The scene holds plain
 * pointers in order of registration, and each frame hook has its own list, rebuilt in that order
 * when marked stale. Before Begin, activation and enabling only change flags; afterwards they run
 * the hooks at once. Hooks may change the scene during a pass, so a removed component's entry is
 * set to null rather than erased, and state flags are set before the hook they guard.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/routines/routine_runner.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine), root_(std::make_unique<Node>(*this, "root")) {}

Scene::~Scene() {
    begun_ = false;       // tearing down: no OnDisable calls into half-destroyed objects
    tearingDown_ = true;  // and no look-ups: nothing runs over the lists again
    // Reset by hand while the other members still exist; left to itself, root_ would be destroyed
    // after the component lists, which are declared later.
    root_.reset();
}

Node& Scene::CreateNode(const std::string& name, Node* parent) {
    if (!parent) parent = root_.get();
    auto node = std::make_unique<Node>(*this, name);
    Node* raw = node.get();
    raw->parent_ = parent;
    // Set directly: the node has no components yet, so there is no hook to run. Under a
    // switched-off parent it starts inactive.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(node));
    return *raw;
}

namespace {
Node& CopyTree(Scene& scene, const Node& from, Node* parent, CloneMap& map,
               std::vector<std::pair<Node*, std::unique_ptr<Component>>>& pending) {
    std::vector<const Node*> kids;  // before the copy is added, in case `from` is its parent
    for (auto& ch : from.children()) kids.push_back(ch.get());
    Node& to = scene.CreateNode(from.name(), parent);
    map.nodes[&from] = &to;
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    to.SetActive(from.activeSelf());
    for (auto& c : from.components()) {
        auto copy = c->Clone();
        copy->SetEnabled(c->enabled());  // not attached yet: no hooks run
        // Moving the unique_ptr into pending leaves the component where it is, so the address in
        // the map stays right.
        map.components[c.get()] = copy.get();
        pending.emplace_back(&to, std::move(copy));
    }
    for (const Node* ch : kids) CopyTree(scene, *ch, &to, map, pending);
    return to;
}
}  // namespace

Node& Scene::Clone(const Node& original, Node* parent) {
    CloneMap map;
    std::vector<std::pair<Node*, std::unique_ptr<Component>>> pending;
    // Built under the root and moved into place after, so a parent inside the template never
    // sees the half-made copy while the template is walked.
    Node& copy = CopyTree(*this, original, root_.get(), map, pending);
    // Attached while switched off, so no component wakes before every reference is mapped.
    copy.SetActive(false);
    if (parent && parent != root_.get()) copy.SetParent(parent, /*keepWorld=*/false);
    std::vector<Component*> order;  // template order, so OnCloned runs the same every time
    for (auto& [node, comp] : pending) {
        order.push_back(comp.get());
        node->Attach(std::move(comp));
    }
    for (Component* c : order) c->OnCloned(map);
    // Switching on walks down from the copy's top, running Awake and OnEnable node by node if the
    // parent is active; a template that is off leaves the copy asleep.
    copy.SetActive(original.activeSelf());
    return copy;
}

void Scene::Register(Component* c) {
    components_.push_back(c);
    updaters_.stale = fixedUpdaters_.stale = lateUpdaters_.stale = true;
    // Before Begin, or under a switched-off node, the component only joins the list; Begin or
    // ActivationChanged wakes it later.
    if (begun_ && c->node().activeInHierarchy()) {
        WakeComponent(*c);
        NotifyEnable(*c);
    }
}

void Scene::Unregister(Component* c) {
    if (tearingDown_) return;
    if (c->live_ && begun_) NotifyDisable(*c);
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) *it = nullptr;  // compacted between passes
    for (HookList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) {
        auto at = std::find(list->components.begin(), list->components.end(), c);
        if (at != list->components.end()) *at = nullptr;
    }
}

void Scene::HookIdle(uint8_t hook) {
    if (hook & Component::kIdleUpdate) updaters_.stale = true;
    if (hook & Component::kIdleFixedUpdate) fixedUpdaters_.stale = true;
    if (hook & Component::kIdleLateUpdate) lateUpdaters_.stale = true;
}

void Component::MarkIdle(uint8_t hook) {
    idleHooks_ |= hook;
    if (node_) node_->scene().HookIdle(hook);
}

void Scene::WakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set first, so an Awake that switches its own node or flag cannot run Awake again.
    c.awoken_ = true;
    c.Awake();
}

void Scene::NotifyEnable(Component& c) {
    if (c.live_ || !c.enabled_ || !c.node().activeInHierarchy()) return;
    // Set before OnEnable, so a component that disables itself there still gets its matching
    // OnDisable.
    c.live_ = true;
    if (!c.started_) startsPending_ = true;
    c.OnEnable();
}

void Scene::NotifyDisable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    engine_.routines().StopOwner(&c);
    c.OnDisable();
}

void Scene::ActivationChanged(Node& node) {
    if (!begun_) return;
    // The size and the node's flag are read again each round: a hook may add components or switch
    // the node back, and the remaining ones then follow the newest state.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (node.activeInHierarchy_) {
            WakeComponent(c);
            NotifyEnable(c);
        } else {
            NotifyDisable(c);
        }
    }
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!node_ || !node_->scene().begun()) return;
    if (on) {
        node_->scene().WakeComponent(*this);
        node_->scene().NotifyEnable(*this);
    } else {
        node_->scene().NotifyDisable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

Engine& Component::engine() const {
    return node_->scene().engine();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Routines are stopped in NotifyDisable, which does nothing for a component that is not live,
    // so one that is off may not start any.
    if (!isActiveAndEnabled()) {
        engine().log().Warning("routine refused: " + node_->name() + " is inactive");
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    engine().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    engine().routines().StopOwner(this);
}

void Scene::Begin() {
    if (begun_) return;
    std::vector<Component*> awake;
    // Goes by index because an Awake may create components: while begun_ is false Register only
    // appends them, and this same loop reaches them.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->node().activeInHierarchy()) {
            awake.push_back(c);
            WakeComponent(*c);
        }
    }
    // Set only after the Awake calls, so activation changes made by them run no OnEnable early.
    // NotifyEnable checks the state again, so a component switched off meanwhile stays quiet.
    begun_ = true;
    for (Component* c : awake) NotifyEnable(*c);
}

template <class Hook>
void Scene::ForEachLive(uint8_t idleBit, HookList& list, Hook hook) {
    if (list.stale) {
        list.components.clear();
        for (Component* c : components_)
            if (c && !(c->idleHooks_ & idleBit)) list.components.push_back(c);
        // Cleared before the pass, so a component registered or marked idle by a hook leaves the
        // list stale for the next pass.
        list.stale = false;
    }
    // Components added during the pass wait for the next one; removed ones are nulled in place.
    const size_t count = list.components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.components[i];
        if (c && c->live_ && c->started_) hook(*c);
    }
    std::erase(list.components, nullptr);
    std::erase(components_, nullptr);
}

void Scene::RunStarts() {
    if (!startsPending_) return;
    // Cleared before the loop, so a Start that brings an earlier component live raises it again.
    // If B's Start enables A, which stands before it, A starts in the next call; a live component
    // appended by B is still reached in this one.
    startsPending_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunFixedUpdate() {
    ForEachLive(Component::kIdleFixedUpdate, fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate(bool pausedOnly) {
    ForEachLive(Component::kIdleUpdate, updaters_, [pausedOnly](Component& c) {
        if (!pausedOnly || c.RunsWhilePaused()) c.Update();
    });
}
void Scene::RunLateUpdate(bool pausedOnly) {
    ForEachLive(Component::kIdleLateUpdate, lateUpdaters_, [pausedOnly](Component& c) {
        if (!pausedOnly || c.RunsWhilePaused()) c.LateUpdate();
    });
}

}  // namespace engine
