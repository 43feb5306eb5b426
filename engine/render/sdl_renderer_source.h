#pragma once
#include <SDL.h>

#include <functional>

namespace engine::render {

/// Where a cache gets the SDL renderer it uploads to, asked at each upload: a window's renderer
/// is made only when something first needs it (see Renderer).
using SdlRendererSource = std::function<SDL_Renderer*()>;

}  // namespace engine::render
