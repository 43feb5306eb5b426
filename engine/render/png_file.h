#pragma once
#include <SDL.h>

#include <string>

namespace engine::render {

/// Writes `surface` as a PNG file at `path`. The image is encoded in memory first and written
/// with every write and the close checked, so a full disk or a short write is a failure with its
/// reason in `error`, never a truncated file reported as written.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::render
