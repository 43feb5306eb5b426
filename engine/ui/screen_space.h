#pragma once
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {
class Engine;
}

namespace engine::ui {

/// The world camera: the renderer's when there is one, else the default camera (10 world units
/// of height centred on the origin) for the engine's screen size, so layouts and conversions
/// work in runs without a renderer.
render::Camera WorldCamera(Engine& engine);

/// World point (world units) to window pixels (origin top-left, y down), and back (z = 0).
Vec2 WorldToScreen(Engine& engine, Vec3 world);
Vec3 ScreenToWorld(Engine& engine, Vec2 screen);

}  // namespace engine::ui
