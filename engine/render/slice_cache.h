#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/texture.h"

namespace engine::render {

/// Nine-slice layouts put together once for the software renderer, which otherwise stretches
/// each slice on every draw. A layout drawn again the next frame (a panel at rest) is composed
/// into an image of the box's own size, slice by slice without blending, and from then on copied
/// 1:1: the slices do not overlap, so blending the image gives the very pixels the slices would.
/// Images not drawn for a while are freed, and a memory budget bounds them.
class SliceCache {
public:
    explicit SliceCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    SliceCache(const SliceCache&) = delete;
    SliceCache& operator=(const SliceCache&) = delete;

    /// Where the slices come from (texture pixels) and go (whole pixels from the box's top-left),
    /// as cuts: column c spans [x[c], x[c + 1]).
    struct Layout {
        std::array<int, 4> srcX{}, srcY{}, dstX{}, dstY{};
        bool fillCenter = true;
        // Spelled out: the browser build's library has no <=> for std::array.
        bool operator<(const Layout& o) const {
            return std::tie(srcX, srcY, dstX, dstY, fillCenter) <
                   std::tie(o.srcX, o.srcY, o.dstX, o.dstY, o.fillCenter);
        }
        bool operator==(const Layout&) const = default;
    };
    /// The composed image of `tex` in `layout`, or null while it is not kept (yet): draw the
    /// slices then. May switch render targets.
    const TextureHandle* Find(const Texture& tex, const Layout& layout);

    /// After each drawn frame.
    void EndFrame();
    size_t bytes() const { return bytes_; }
    int made() const { return made_; }

    static constexpr long kIdleFrames = 300;
    static constexpr size_t kByteBudget = size_t{16} << 20;

private:
    using Key = std::tuple<uint64_t, Layout>;
    struct Entry {
        TextureHandle image;
        long firstSeen = 0, lastUse = 0;
    };
    TextureHandle Make(const Texture& tex, const Layout& layout);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    long frame_ = 0;
    size_t bytes_ = 0;
    int made_ = 0;
};

}  // namespace engine::render
