#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"

namespace engine::render {

class RenderContext;

/// An offscreen image to draw into: Bind it (or hold a `RenderTarget::Scope`), draw, Unbind, then
/// DrawTo the screen with a blend mode. Starts transparent. Unbind restores whatever target was
/// bound before, so targets nest (the renderer itself draws the frame into one).
class RenderTarget {
public:
    /// A width × height pixel target for `renderer` (ARGB8888, alpha-blended when drawn).
    RenderTarget(SDL_Renderer* renderer, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    /// The image, for DrawTexture or effects.
    const TextureHandle& texture() const { return texture_; }
    /// Recreates the image at a new size (contents lost) when it differs.
    void Resize(int width, int height);

    void Bind();
    void Unbind();
    bool bound() const { return bound_; }
    /// Fills the whole target (binds it for the call if it is not bound).
    void Clear(Color c = Color::Clear());

    /// Draws the image into `dst` (screen pixels; the whole screen when null) with `blend`.
    void DrawTo(RenderContext& ctx, const RectF* dst = nullptr,
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND, Color tint = Color::White());

    /// The target's pixels, width × height, packed as PackRgba; false on failure.
    bool ReadPixels(std::vector<uint32_t>& rgba);

    /// Binds for its lifetime.
    class Scope {
    public:
        explicit Scope(RenderTarget& t) : t_(t) { t_.Bind(); }
        ~Scope() { t_.Unbind(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RenderTarget& t_;
    };

private:
    SDL_Renderer* renderer_;
    TextureHandle texture_;
    SDL_Texture* previous_ = nullptr;
    bool bound_ = false;
};

/// A texture the CPU writes every frame (a density field, a generated pattern). Pixels are
/// packed as PackRgba (bytes R, G, B, A), alpha-blended when drawn.
class StreamingTexture {
public:
    StreamingTexture(SDL_Renderer* renderer, int width, int height);
    StreamingTexture(const StreamingTexture&) = delete;
    StreamingTexture& operator=(const StreamingTexture&) = delete;

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    const TextureHandle& texture() const { return texture_; }

    /// Replaces every pixel: `rgba` holds height rows of `pitchBytes` bytes each.
    void Update(const uint32_t* rgba, int pitchBytes);
    /// Linear (smooth) or nearest scaling when drawn larger than its size.
    void SetSmooth(bool on);

private:
    TextureHandle texture_;
};

}  // namespace engine::render
