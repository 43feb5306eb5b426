/*
 * Hands out copies of template nodes, reusing a switched-off copy before cloning a new one. The
 * GetObject overloads differ in which copies they regard as free and in how they place them; each
 * passes those choices to Take, which does the search and the bookkeeping. Copies stay in their
 * template's list for good, so Count, ClearItem and ClearPools work from the same lists.
 */
#include "game/simulation/poolers.h"

#include "engine/engine.h"
#include "engine/scene/scene.h"

using engine::Node;
using engine::Vec3;

Poolers* Poolers::ins = nullptr;

void Poolers::Awake() {
    ins = this;
}

Poolers::~Poolers() {
    // Clears the shared pointer only if it still names this pool, so a newer one that has taken
    // over stays reachable.
    if (ins == this) ins = nullptr;
}

bool Poolers::HasParent(const Node& n) const {
    // A node directly under the scene root counts as having no parent.
    return n.parent() && n.parent() != &n.scene().root();
}

Node* Poolers::PreviewContainer() const {
    return levelPreviewContainer ? levelPreviewContainer() : nullptr;
}

template <class IsFree, class Prepare, class Make>
PoolItem* Poolers::Take(const Node& original, IsFree isFree, Prepare prepare, Make make) {
    // try_emplace leaves an existing list alone, so a template enters templates_ only on its first
    // request.
    auto [at, first] = pool.try_emplace(&original);
    if (first) templates_.push_back(&original);
    auto& copies = at->second;
    // The first free copy in creation order wins, and prepare runs on reused copies only; make
    // must place a new one itself.
    for (PoolItem* item : copies) {
        if (isFree(*item->m_Obj)) {
            prepare(*item->m_Obj);
            return item;
        }
    }
    Node& fresh = make();
    auto* item = fresh.GetComponent<PoolItem>();
    if (!item) {
        node().scene().engine().log().Error("pool template without PoolItem: " + original.name());
        return nullptr;
    }
    item->m_Obj = item->m_transform = &fresh;  // the copy's fields came from the template
    copies.push_back(item);
    return item;
}

PoolItem* Poolers::GetObject(const Node& original) {
    return Take(
        original, [](Node& n) { return !n.activeInHierarchy(); },
        [](Node& n) { n.SetActive(true); },
        [&]() -> Node& { return node().scene().Clone(original, nullptr); });
}

PoolItem* Poolers::GetObject(const Node& original, Node* parent) {
    return Take(
        original, [](Node& n) { return !n.activeInHierarchy(); },
        [&](Node& n) {
            n.SetParent(parent, true);
            n.SetActive(true);
        },
        [&]() -> Node& { return node().scene().Clone(original, parent); });
}

PoolItem* Poolers::GetObject(const Node& original, Vec3 position, float rotationDeg) {
    Node* preview = PreviewContainer();
    // A switched-off piece under the preview container is passed over, so the preview cup keeps
    // its pieces.
    return Take(
        original,
        [&](Node& n) { return !n.activeInHierarchy() && (!preview || n.parent() != preview); },
        [&](Node& n) {
            n.SetPosition(position);
            n.SetRotation(rotationDeg);
            n.SetActive(true);
        },
        [&]() -> Node& {
            Node& c = node().scene().Clone(original, nullptr);
            c.SetPosition(position);
            c.SetRotation(rotationDeg);
            return c;
        });
}

PoolItem* Poolers::GetObject(const Node& original, Vec3 position, float rotationDeg, Node* parent) {
    return Take(
        original,
        [&](Node& n) {
            return !n.activeInHierarchy() && !(HasParent(n) && n.parent()->name() == "Spawn");
        },
        [&](Node& n) {
            n.SetPosition(position);
            n.SetRotation(rotationDeg);
            n.SetActive(true);
            n.SetParent(parent, true);
        },
        [&]() -> Node& {
            Node& c = node().scene().Clone(original, nullptr);
            c.SetPosition(position);
            c.SetRotation(rotationDeg);
            c.SetParent(parent, true);
            return c;
        });
}

int Poolers::Count(const Node& original) const {
    auto it = pool.find(&original);
    if (it == pool.end()) return 0;
    Node* preview = PreviewContainer();
    int count = 0;
    // This tests the copy's own flag, not the hierarchy: a piece under a switched-off holder still
    // counts here, though GetObject sees it as free.
    for (PoolItem* item : it->second)
        if (item->m_Obj->activeSelf() && (!preview || item->m_Obj->parent() != preview)) ++count;
    return count;
}

void Poolers::ClearItem(const Node& original) {
    auto it = pool.find(&original);
    if (it == pool.end()) return;
    for (PoolItem* item : it->second) item->m_Obj->SetActive(false);
}

void Poolers::ClearPools() {
    // Walking templates_ instead of the map keeps the order the same in every run. Take fills both
    // together, so the lookup finds an existing list.
    for (const Node* original : templates_)
        for (PoolItem* item : pool[original])
            if (HasParent(*item->m_Obj) && item->m_Obj->parent()->name() != "Spawn")
                item->m_Obj->SetActive(false);
}

const std::vector<PoolItem*>* Poolers::CopiesOf(const Node& original) const {
    auto it = pool.find(&original);
    return it == pool.end() ? nullptr : &it->second;
}
