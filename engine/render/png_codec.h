#pragma once
#include <SDL.h>

#include <string>

#include "engine/render/sdl_handles.h"

namespace engine::render {

/// `surface` as the bytes of a PNG file (8-bit, straight alpha kept). False with `error` set.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error);

/// The PNG file at `path` as a straight-alpha ARGB8888 surface; null with `error` set.
SurfacePtr LoadPngFile(const std::string& path, std::string& error);

}  // namespace engine::render
