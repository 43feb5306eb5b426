#pragma once
#include <SDL.h>

#include <vector>

#include "engine/render/texture.h"

namespace engine::render {

/// One draw of a frame as plain data, with everything that decides its pixels, so it can be run
/// later and told apart from the same draw in another frame.
struct DrawOp {
    enum class Kind : uint8_t { Copy, Fill, Geometry };
    Kind kind = Kind::Copy;
    /// Copy and Geometry (Geometry may have none): kept alive until the op has run, unless
    /// `held` is false (a texture not owned by a handle: the op runs at once and is never reused).
    TextureHandle texture;
    bool held = true;
    uint64_t serial = 0;  // the texture's
    bool opaque = false;  // the texture's
    /// Copy: texture pixels (the whole texture when !hasSrc); screen rectangle.
    SDL_Rect src{};
    bool hasSrc = false;
    SDL_FRect dst{};
    /// Copy: clockwise degrees about `centre` (from dst's top-left), and mirroring.
    double angle = 0;
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    /// Copy: colour and alpha modulation; Fill: the colour.
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;  // Geometry
    SDL_Rect clip{};
    bool hasClip = false;
    /// Set when run: turned pixel by pixel rather than copied from a kept turned copy, whose
    /// pixels differ slightly (so it is drawn again once the copy is there).
    mutable bool turnedDirectly = false;

    /// The same pixels as `o` would give on the same picture below.
    bool SameAs(const DrawOp& o) const;
    /// It can be run later and matched across frames: its texture (if any) is alive and its
    /// pixels never change.
    bool Reusable() const;
    /// An opaque copy over the whole `width` × `height` frame: what was below does not show.
    bool CoversFrame(int width, int height) const;
    /// Every pixel it may touch (with a margin for smoothing), inside its clip; may be empty.
    SDL_Rect Bounds() const;
    /// Drawn under a clip, it gives the same pixels as drawn whole inside the clip. Stretched,
    /// turned and triangle draws sample differently when cut, so they are redrawn whole.
    bool ExactWhenCut() const;
};

}  // namespace engine::render
