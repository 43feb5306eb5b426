/*
 * Turns plain requests for pointer, key, tilt, buttons and screenshots into calls on the engine's
 * input, UI and renderer, keeping no state of its own between calls.
 */
#include "app/engine_bridge.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace app {

// Scripted touches are the primary pointer, as the mouse and the first finger are.
constexpr int kScriptPointer = 0;

void InjectPointer(engine::Engine& engine, PointerPhase phase, float x, float y) {
    auto& in = engine.input();
    switch (phase) {
        case PointerPhase::Down:
            in.PointerDown(kScriptPointer, x, y);
            break;
        case PointerPhase::Up:
            in.PointerUp(kScriptPointer, x, y);
            break;
        case PointerPhase::Move:
            in.PointerMove(kScriptPointer, x, y);
            break;
    }
}

bool InjectKey(engine::Engine& engine, const std::string& key, bool down) {
    // The name is checked before anything is sent, so an unknown key changes nothing in the input.
    if (!engine::input::Input::IsKnownKey(key)) return false;
    if (down)
        engine.input().KeyDown(key);
    else
        engine.input().KeyUp(key);
    return true;
}

void InjectTilt(engine::Engine& engine, float x) {
    // Only x is replaced; y and z go back as the input reported them.
    engine::Vec3 g = engine.input().acceleration();
    g.x = x;
    engine.input().SetAcceleration(g);
}

void ResetTilt(engine::Engine& engine) {
    engine.input().ResetAcceleration();
}

std::vector<ButtonInfo> VisibleButtons(engine::Engine& engine) {
    std::vector<ButtonInfo> out;
    for (const engine::ui::ButtonInfo& b : engine.ui().Buttons())
        out.push_back({b.id, b.rect.x, b.rect.y, b.rect.w, b.rect.h});
    return out;
}

bool TakeScreenshot(engine::Engine& engine, const std::string& path, std::string& error) {
    // An engine without a window has no renderer, so this must come before the renderer is used
    // below.
    if (!engine.renderer()) {
        error = "this run has no renderer";
        return false;
    }
    // Drawing comes before the capture, so the picture shows the state at this call.
    engine.DrawNow();
    if (!engine.renderer()->Screenshot(path)) {
        error = "could not write '" + path + "' (see the log)";
        return false;
    }
    return true;
}

}  // namespace app
