/*
 * Converts points between the world and the window through one camera built afresh for each call,
 * so conversions both ways agree.
 */
#include "engine/ui/screen_space.h"

#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace engine::ui {

render::Camera WorldCamera(Engine& engine) {
    if (render::Renderer* r = engine.renderer()) {
        // A copy, so setting the engine's current screen size here leaves the renderer's camera as
        // it was.
        render::Camera c = r->camera();
        c.SetScreenSize(engine.screenWidth(), engine.screenHeight());
        return c;
    }
    return render::Camera(engine.screenWidth(), engine.screenHeight());
}

Vec2 WorldToScreen(Engine& engine, Vec3 world) {
    return WorldCamera(engine).WorldToScreen({world.x, world.y});
}

Vec3 ScreenToWorld(Engine& engine, Vec2 screen) {
    Vec2 w = WorldCamera(engine).ScreenToWorld(screen);
    return {w.x, w.y, 0};
}

}  // namespace engine::ui
