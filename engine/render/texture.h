#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/sdl_handles.h"

namespace engine::render {

/// One GPU (or software) image with its pixel size. Shared through `TextureHandle`; the cache,
/// render targets and streaming textures all hand out this type so one draw call serves all.
///
/// A handle may outlive its renderer: the renderer empties every texture made with it before it
/// goes (sdl() then returns null and draws skip it), so a late release never touches freed SDL
/// state.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture() = default;
    /// `owner` is the SDL renderer `texture` belongs to.
    Texture(SDL_Renderer* owner, TexturePtr texture, int width, int height,
            bool placeholder = false, bool opaque = false, bool fixedPixels = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return texture_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    /// True for the magenta stand-in of a missing or broken asset.
    bool placeholder() const { return placeholder_; }
    /// Every pixel is fully opaque: drawn untinted it needs no blending.
    bool opaque() const { return opaque_; }
    /// The pixels never change under one serial (art rasters, text, or a texture that takes a new
    /// serial each time it is written again), so copies of it may be kept.
    bool fixedPixels() const { return fixedPixels_; }
    /// Unique for the life of the process, unlike the address.
    uint64_t serial() const { return serial_; }
    /// Its pixels were written again: a new serial, so nothing takes them for the old ones.
    void Rewritten();
    explicit operator bool() const { return texture_ != nullptr; }

    /// Frees the SDL side of every texture made for `owner` (called by its renderer).
    static void ReleaseAllOf(SDL_Renderer* owner);

private:
    SDL_Renderer* owner_ = nullptr;
    TexturePtr texture_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    bool opaque_ = false;
    bool fixedPixels_ = false;
    uint64_t serial_ = 0;
};

using TextureHandle = std::shared_ptr<const Texture>;

}  // namespace engine::render
