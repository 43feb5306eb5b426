/*
 * Creates a scene node and at once gives it the component that places it in a UI tree, returning
 * the node so callers can add graphics and buttons.
 */
#include "engine/ui/build.h"

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Node& CreateCanvas(Scene& scene, const std::string& name, int sortOrder, Node* parent) {
    Node& n = scene.CreateNode(name, parent);
    n.AddComponent<Canvas>(sortOrder);
    return n;
}

Node& CreateElement(Scene& scene, const std::string& name, Node* parent, const RectDef& rect) {
    Node& n = scene.CreateNode(name, parent);
    n.AddComponent<RectTransform>(rect);
    return n;
}

}  // namespace engine::ui
