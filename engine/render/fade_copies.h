#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/render/texture.h"

namespace engine::render {

/// Opaque art drawn see-through at its own size (a background cross-fading in) for the software
/// renderer, which blends an image with no alpha channel several times faster than one with it
/// (to within two levels a channel, from rounding). Such a draw is blended from a copy of the
/// art without one, made the first time and kept while the art is drawn so; a large see-through
/// fill (a backdrop) from tiles of its colour without one.
class FadeCopies {
public:
    explicit FadeCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    FadeCopies(const FadeCopies&) = delete;
    FadeCopies& operator=(const FadeCopies&) = delete;

    /// Whether a copy of `tex` drawn into a `w` × `h` rectangle, tinted `tint`, would be drawn
    /// from a copy: opaque still art at least kLeastArea large, untinted but see-through, at its
    /// own size.
    static bool Serves(const Texture& tex, int w, int h, SDL_Color tint);
    /// The copy of `tex` without alpha, made now if need be (which switches render targets: the
    /// caller sets its clip again); null when it cannot be made.
    const Texture* Find(const Texture& tex);
    /// Makes the copy of `tex` ahead of its first see-through draw, and keeps it `holdFrames`
    /// undrawn; false when `tex` is not art that would be drawn from one.
    bool Prepare(const Texture& tex, long holdFrames);

    /// A see-through fill large enough to gain from it (a backdrop fading in) is blended from
    /// tiles of its colour without alpha: the tile for `color`, made now if need be (which
    /// switches render targets: the caller sets its clip again), or null when `rect` is not
    /// filled so.
    const Texture* FillTile(const SDL_FRect& rect, SDL_Color color);
    /// Fills `rect` (cut to whole pixels as the renderer cuts a fill) with `tile` at `alpha`.
    static void DrawTiles(SDL_Renderer* renderer, const Texture& tile, const SDL_FRect& rect,
                          Uint8 alpha);

    /// After each drawn frame.
    void EndFrame();
    size_t bytes() const { return bytes_; }
    int made() const { return made_; }

    static constexpr long kIdleFrames = 120;
    static constexpr int kLeastArea = 128 * 128;
    static constexpr size_t kByteBudget = size_t{24} << 20;
    static constexpr int kTileSide = 256;

private:
    struct Entry {
        TextureHandle image;
        long lastUse = 0;
    };
    TextureHandle Make(const Texture& tex);

    SDL_Renderer* renderer_;
    std::map<uint64_t, Entry> entries_;  // by texture serial, or colour for the fill tiles
    long frame_ = 0;
    size_t bytes_ = 0;
    int made_ = 0;
};

}  // namespace engine::render
