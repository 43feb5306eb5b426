/*
 * Keeps a tree of nodes in which placement is stored relative to the parent and world values are
 * worked out on demand by walking up to the root. Each node owns its children and parent_ is a
 * plain back pointer, so moving a node means handing its unique_ptr from one child list to
 * another. Activation goes the other way: a changed flag is pushed down the tree and reported to
 * the scene, which runs the component hooks. Placement changes stamp the node with a number from a
 * clock the whole scene shares.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

// Runs before the members are destroyed, so the components still exist when the scene drops its
// pointers to them.
Node::~Node() {
    for (auto& c : components_) scene_.Unregister(c.get());
}

void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stops where the effective flag does not change: switching on a node under a switched-off
    // parent gives false again, so no hook runs and the subtree is not walked.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Children first on the way down, so a disabled subtree is quiet before its parent hears.
        if (!now) RefreshChildren();
        scene_.ActivationChanged(*this);
        if (now) RefreshChildren();
    }
}

void Node::RefreshChildren() {
    // The hooks may add, move or switch nodes meanwhile: walk a copy, skip children that left,
    // and pass on this node's flag as it is now.
    std::vector<Node*> kids;
    kids.reserve(children_.size());
    for (auto& ch : children_) kids.push_back(ch.get());
    for (Node* ch : kids)
        if (ch->parent_ == this) ch->RefreshActive(activeInHierarchy_);
}

void Node::BumpPlacement() { placementVersion_ = scene_.NextPlacementTick(); }

void Node::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    BumpPlacement();
}
void Node::SetLocalRotation(float deg) {
    localRotation_ = deg;
    BumpPlacement();
}
void Node::SetLocalScale(Vec3 s) {
    localScale_ = s;
    BumpPlacement();
}

Affine Node::worldMatrix() const {
    Affine local = Affine::Trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Node::position() const {
    Vec2 p = parent_ ? parent_->worldMatrix().Apply({localPosition_.x, localPosition_.y})
                     : Vec2{localPosition_.x, localPosition_.y};
    // z takes no part in the 2D matrix and is summed up the chain: parent z 2 and local z 3 give
    // 5, whatever the parent's scale.
    return {p.x, p.y, localPosition_.z + (parent_ ? parent_->position().z : 0)};
}

void Node::SetPosition(Vec3 world) {
    if (!parent_) return SetLocalPosition(world);
    Vec2 p = parent_->worldMatrix().Inverse().Apply({world.x, world.y});
    SetLocalPosition({p.x, p.y, world.z - parent_->position().z});
}

float Node::rotation() const {
    return localRotation_ + (parent_ ? parent_->rotation() : 0.0f);
}

void Node::SetRotation(float worldDeg) {
    SetLocalRotation(worldDeg - (parent_ ? parent_->rotation() : 0.0f));
}

Vec3 Node::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

// Stamps come from one rising clock, so the maximum along the chain grows whenever this node or an
// ancestor changes: 5 here and 7 on the parent give 7, and a new stamp of 8 on either gives 8.
unsigned long Node::placementVersion() const {
    unsigned long v = placementVersion_;
    for (Node* n = parent_; n; n = n->parent_) v = std::max(v, n->placementVersion_);
    return v;
}

bool Node::IsAncestorOf(const Node& other) const {
    for (const Node* n = other.parent_; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (!newParent) newParent = &scene_.root();
    // The root stays the root, and a node cannot go under its own subtree (that would cut the
    // subtree out of the scene in a loop of owners).
    if (!parent_ || newParent == parent_ || newParent == this || IsAncestorOf(*newParent)) return;
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();

    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](auto& p) { return p.get() == this; });
    // Ownership is taken out first, since erasing a slot that still held the pointer would destroy
    // this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));

    if (keepWorld) {
        Vec3 ps = newParent->lossyScale();
        // A world scale of 6 under a parent scale of 2 becomes 3; under a parent scale of 0 the 6
        // is kept, as there is nothing to divide by.
        auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
        localRotation_ = worldRot - newParent->rotation();
        SetPosition(worldPos);
    }
    // Needed without keepWorld too, as the new ancestors may carry lower stamps than the old ones.
    BumpPlacement();
    RefreshActive(newParent->activeInHierarchy_);
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

Node* Node::Find(const std::string& childName) const {
    for (auto& ch : children_)
        if (ch->name_ == childName) return ch.get();
    return nullptr;
}

Node* Node::FindPath(const std::string& path) const {
    const Node* at = this;
    size_t start = 0;
    // "a/b" looks up a, then b below it. With <= a trailing slash still yields one empty part, so
    // "a/" asks for a child with an empty name instead of returning a.
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        at = at->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(at);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < parent_->childCount(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return -1;
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Registering may run Awake and OnEnable at once, so node_ and components_ are set before it.
    scene_.Register(raw);
}

}  // namespace engine
