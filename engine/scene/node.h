#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;

/// One object of the scene tree: a name, a placement relative to its parent, an own active flag,
/// a tag and a layer, ordered children and components. Nodes are owned by their parent (the root
/// by the scene); callers hold plain pointers.
class Node {
public:
    Node(Scene& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    /// Physics and render layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    /// The node's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every ancestor's flag are on.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // Placement. Local values are relative to the parent; world values to the scene.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    /// Degrees, counter-clockwise about the view axis.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float deg);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDeg);
    /// Product of the scales up the tree (exact only without skew).
    Vec3 lossyScale() const;
    Affine worldMatrix() const;
    /// Counts every change to this node's local placement; lets followers notice code moves.
    unsigned long placementVersion() const;

    Node* parent() const { return parent_; }
    /// Moves the node under `newParent` (the scene root when null) at the end of its children.
    /// With `keepWorld` the world placement stays and the local one is recomputed. Refused for
    /// the root and for a parent inside the node's own subtree.
    void SetParent(Node* newParent, bool keepWorld = true);
    /// `other` lies somewhere below this node.
    bool IsAncestorOf(const Node& other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    /// Direct child by name, or null.
    Node* Find(const std::string& childName) const;
    /// Descendant by a path of names separated by '/', or null.
    Node* FindPath(const std::string& path) const;
    int siblingIndex() const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return scene_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void RefreshChildren();
    void BumpPlacement();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    unsigned long placementVersion_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
