/*
 * Keeps a canvas registered with the UiSystem while it is enabled, and works out its size and
 * scale from the current screen on every call.
 */
#include "engine/ui/canvas.h"

#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

Canvas::~Canvas() {
    if (registeredWith_) registeredWith_->Unregister(this);
}

float Canvas::scale() const {
    return CanvasScale(engine().screenWidth());
}

Vec2 Canvas::size() const {
    Rect r = frame().rect;
    return {r.w, r.h};
}

Frame Canvas::frame() const {
    return CanvasFrame(engine().screenWidth(), engine().screenHeight());
}

void Canvas::OnEnable() {
    registeredWith_ = &engine().ui();
    registeredWith_->Register(this);
}

void Canvas::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(this);
    // Cleared so that the destructor does not unregister a second time.
    registeredWith_ = nullptr;
}

}  // namespace engine::ui
