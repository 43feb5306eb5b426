#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/texture.h"

namespace engine::render {

/// Turned and mirrored copies of still images for the software renderer, which otherwise turns
/// the image pixel by pixel on every draw. A turn drawn again within a few frames (a piece at
/// rest, a cup swaying back and forth) is made once into an image of its own and from then on
/// copied 1:1. Angles are kept to a tenth of a degree. Copies not drawn for a while are freed, and
/// a memory budget bounds them.
class RotationCache {
public:
    explicit RotationCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    RotationCache(const RotationCache&) = delete;
    RotationCache& operator=(const RotationCache&) = delete;

    /// A made copy and where its top-left corner lies from the unturned rectangle's.
    struct Turned {
        const Texture* image = nullptr;
        int dx = 0, dy = 0;
    };
    /// The copy of `tex` drawn into a `w` × `h` rectangle, turned `clockwiseDeg` about `centre`
    /// (from the rectangle's top-left) and mirrored by `flip`; no image when it is not kept (yet):
    /// draw directly then. May switch render targets: the caller restores its clip.
    Turned Find(const Texture& tex, int w, int h, double clockwiseDeg, SDL_FPoint centre,
                SDL_RendererFlip flip);

    /// After each drawn frame.
    void EndFrame();
    size_t bytes() const { return bytes_; }
    int made() const { return made_; }

    static constexpr long kIdleFrames = 300;
    /// How long a turn seen once waits to be seen again.
    static constexpr long kSightingFrames = 30;
    static constexpr size_t kByteBudget = size_t{24} << 20;

private:
    using Key = std::tuple<uint64_t, int, int, int, int, int, int>;
    struct Entry {
        TextureHandle image;
        int dx = 0, dy = 0;
        long firstSeen = 0, lastUse = 0;
    };
    TextureHandle Make(const Texture& tex, int w, int h, double angle, SDL_FPoint centre,
                       SDL_RendererFlip flip, int& dx, int& dy);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    long frame_ = 0;
    size_t bytes_ = 0;
    int made_ = 0;
};

}  // namespace engine::render
