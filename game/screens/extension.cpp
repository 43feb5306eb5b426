/*
 * Gathers null-tolerant shortcuts for showing and hiding objects, for the object pool, and for
 * finding a node's place in the world. The pool calls pass straight on to the Poolers singleton
 * and give null without it, so callers must test what Spawn returns.
 */
#include "game/screens/extension.h"

#include "engine/ui/rect_transform.h"
#include "game/simulation/poolers.h"

using engine::Component;
using engine::Node;

void Extension::Show(Node* obj) {
    // Sets only the object's own flag: under a hidden parent it stays unseen, and IsShown still
    // gives false.
    if (obj) obj->SetActive(true);
}
void Extension::Show(Component* c) {
    if (c) c->node().SetActive(true);
}
void Extension::Hide(Node* obj) {
    if (obj) obj->SetActive(false);
}
void Extension::Hide(Component* c) {
    if (c) c->node().SetActive(false);
}
bool Extension::IsShown(const Node* obj) {
    return obj && obj->activeInHierarchy();
}
bool Extension::IsShown(const Component* c) {
    return c && c->node().activeInHierarchy();
}

PoolItem* Extension::Spawn(const Node& original) {
    return Poolers::ins ? Poolers::ins->GetObject(original) : nullptr;
}
PoolItem* Extension::Spawn(const Node& original, Node* parent) {
    return Poolers::ins ? Poolers::ins->GetObject(original, parent) : nullptr;
}
PoolItem* Extension::Spawn(const Node& original, engine::Vec3 position, float rotationDeg) {
    return Poolers::ins ? Poolers::ins->GetObject(original, position, rotationDeg) : nullptr;
}
void Extension::ClearObj(const Node& original) {
    if (Poolers::ins) Poolers::ins->ClearItem(original);
}

engine::Vec3 Extension::WorldPoint(const Node& node) {
    // A UI element is recognised by its RectTransform, whose own conversion is used in place of
    // the node's position.
    if (auto* rt = node.GetComponent<engine::ui::RectTransform>()) return rt->worldPosition();
    return node.position();
}
