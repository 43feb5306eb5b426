#pragma once
#include <SDL.h>

#include <cstdint>

#include "engine/core/math.h"

namespace engine::render {

/// A rectangle in screen pixels: origin at the top-left corner of the screen, y down.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectF&) const = default;
    SDL_FRect sdl() const { return {x, y, w, h}; }
};

/// Mirror flags for a drawn image.
enum class Flip { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

/// Border widths of a nine-slice image, left/top/right/bottom (unit given where used).
struct Borders {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// A Color as 8-bit channels, clamped.
SDL_Color ToSdl(Color c);

/// Packs a colour for `StreamingTexture`: bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32).
uint32_t PackRgba(Color c);
uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine::render
