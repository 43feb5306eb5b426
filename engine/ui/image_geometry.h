#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/render/types.h"
#include "engine/ui/layout.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Where a fill starts. `Auto` is Left for horizontal fills and Bottom for vertical and radial
/// ones; horizontal fills take Left or Right, vertical ones Bottom or Top, radial ones any side
/// (the sweep starts at the middle of that side).
enum class FillOrigin { Auto, Left, Right, Bottom, Top };

/// A part of an image: where it goes (local frame, reference pixels, y up) and which part of
/// the texture it shows (fractions of the texture, origin top-left, y down).
struct ImageQuad {
    Rect local;
    render::RectF uv{0, 0, 1, 1};
};

/// Triangles (three points each) with their texture fractions.
struct ImageMesh {
    std::vector<Vec2> local;
    std::vector<Vec2> uv;
};

/// `rect` shrunk to the aspect of `nativeSize`, placed by the pivot fraction `pivot`.
Rect AspectFit(const Rect& rect, Vec2 nativeSize, Vec2 pivot);

/// The visible part of a horizontally or vertically filled image; `amount` is clamped to 0..1.
/// FillMethod::None gives the whole image.
ImageQuad LinearFill(const Rect& rect, FillMethod method, FillOrigin origin, float amount);

/// A radial 360° fill: a fan from the centre sweeping `amount` (0..1) of a turn from the
/// origin side, clockwise as seen on screen unless `clockwise` is false.
ImageMesh RadialFill(const Rect& rect, FillOrigin origin, float amount, bool clockwise);

/// The raster size for nine-sliced art of `nativeSize` drawn in `rect` (reference pixels) over
/// `screenWidth` x `screenHeight` window pixels: the art's own shape at the screen's scale, or
/// the drawn size when the art's size is unknown.
Vec2 SliceRasterSize(Vec2 nativeSize, const Rect& rect, float screenWidth, float screenHeight);

/// Texture pixels of a uv part, rounded outwards to whole pixels.
SDL_Rect SourcePixels(const render::RectF& uv, int textureWidth, int textureHeight);

}  // namespace engine::ui
