#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

struct SDL_Renderer;

/// A texture the liquid writes from the CPU each frame, in the frame's own pixel format
/// (packed ARGB8888), so drawing it is a plain blend with no per-pixel conversion, and written
/// in place through a lock, so nothing is copied. (The engine's streaming texture takes bytes R, G,
/// B, A, which the software renderer converts pixel by pixel when it blends them onto the frame.)
class LiquidTexture {
public:
    LiquidTexture(SDL_Renderer* renderer, int width, int height);
    LiquidTexture(const LiquidTexture&) = delete;
    LiquidTexture& operator=(const LiquidTexture&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    engine::render::TextureHandle texture() const { return texture_; }

    /// The top-left w × h pixels to write in place (their old contents are undefined), or null;
    /// `pitchPixels` receives the row length. Unlock before drawing: the texture then takes a new
    /// serial, so a frame that draws it unwritten is known to repeat the last one.
    uint32_t* Lock(int w, int h, int& pitchPixels);
    void Unlock();

private:
    std::shared_ptr<engine::render::Texture> texture_;
};

/// A packed ARGB8888 pixel from channels in 0..1 (no clamping: callers pass values in range).
inline uint32_t PackArgb(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
