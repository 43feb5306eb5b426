#pragma once
#include <cstdint>

namespace engine::render {

/// Where a w × h image turned `clockwiseDeg` about (cx, cy) (from its top-left, y down) lands:
/// the rectangle's bounds with a margin for the smoothing at its edges, from the image's
/// top-left.
struct TurnedBox {
    int dx = 0, dy = 0, width = 0, height = 0;
};
TurnedBox TurnedBounds(int w, int h, double clockwiseDeg, double cx, double cy);

/// Packed ARGB pixels and their row length in pixels.
struct PixelsView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

/// Writes into `out` (box.width × box.height, rows of `outPitch` pixels) `src` turned
/// `clockwiseDeg` about (cx, cy) and mirrored first by flipX / flipY, each pixel a bilinear mix
/// of the four nearest (each channel on its own, as the renderer's own turn does), transparent
/// outside the image. `scaleX` × `scaleY` image pixels make one drawn pixel (the image is
/// stretched to the rectangle it is drawn in); `box` and the centre are in drawn pixels.
void TurnPixels(const PixelsView& src, double clockwiseDeg, double cx, double cy, bool flipX,
                bool flipY, const TurnedBox& box, uint32_t* out, int outPitch, double scaleX = 1,
                double scaleY = 1);

}  // namespace engine::render
