#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/turn_pixels.h"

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

    /// Draws `tex` into the w × h rectangle at (x, y) turned as for Find, tinted, turning the
    /// pixels here (several times faster than the renderer's own turn) into a scratch image.
    /// False when it cannot (a changing or much stretched image): draw it the renderer's way
    /// then.
    /// The first time an image is turned its pixels are read back, which switches render
    /// targets; `clip` (or none) is set again after.
    bool DrawTurnedNow(const Texture& tex, SDL_FRect dst, double clockwiseDeg, SDL_FPoint centre,
                       SDL_RendererFlip flip, SDL_Color tint, const SDL_Rect* clip);

    /// The pixels of still art `tex`, read back once and kept while it is turned; null when they
    /// cannot be read. Reading switches render targets: the caller sets its clip again.
    const std::vector<uint32_t>* ReadPixels(const Texture& tex) {
        const Pixels* p = PixelsOf(tex);
        return p ? &p->argb : nullptr;
    }

    /// After each drawn frame.
    void EndFrame();
    size_t bytes() const { return bytes_; }
    int made() const { return made_; }

    static constexpr long kIdleFrames = 300;
    /// How long a turn seen once waits to be seen again.
    static constexpr long kSightingFrames = 30;
    static constexpr size_t kByteBudget = size_t{24} << 20;
    static constexpr size_t kPixelBudget = size_t{16} << 20;

private:
    using Key = std::tuple<uint64_t, int, int, int, int, int, int>;
    struct Entry {
        TextureHandle image;
        int dx = 0, dy = 0;
        long firstSeen = 0, lastUse = 0;
    };
    TextureHandle Make(const Texture& tex, int w, int h, double angle, SDL_FPoint centre,
                       SDL_RendererFlip flip, int& dx, int& dy);
    /// Whether a copy of `box` fits the budget, once copies not drawn lately have made way.
    bool Room(const TurnedBox& box);

    /// Art that may be turned by TurnPixels rather than the renderer: still, and drawn at about
    /// its own size.
    static bool TurnsHere(const Texture& tex, int w, int h);

    struct Pixels {
        std::vector<uint32_t> argb;
        long lastUse = 0;
    };
    const Pixels* PixelsOf(const Texture& tex);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::unordered_map<uint64_t, Pixels> pixels_;  // by texture serial
    size_t pixelBytes_ = 0;
    TexturePtr scratch_;
    int scratchW_ = 0, scratchH_ = 0;
    long frame_ = 0;
    size_t bytes_ = 0;
    int made_ = 0;
};

}  // namespace engine::render
