#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/draw_op.h"
#include "engine/render/text_style.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"

namespace engine::render {

class TextureCache;
class TextCache;
class RotationCache;
class FrameReuse;
class SliceCache;
class FadeCopies;
class TurnedGroups;

/// What a drawable (world sprite, UI element, effect) gets to draw with, valid during one Draw.
/// All rectangles are screen pixels (origin top-left, y down); all angles are degrees
/// counter-clockwise as seen on screen, like node rotations.
class RenderContext {
public:
    /// `rotations`: kept turned copies (software rendering), or null to turn on every draw.
    /// `reuse`: draws go through it, which skips what the last frame already drew; null: every
    /// draw runs at once.
    /// `slices`: nine-slice layouts composed once (software rendering), or null.
    /// `fades`: copies without alpha of opaque art drawn see-through (software rendering), or
    /// null.
    /// `groups`: layers turned together drawn as one (software rendering), or null. Such draws
    /// are held back until a draw that does not turn with them, or Flush.
    RenderContext(SDL_Renderer* renderer, const Camera& camera, TextureCache& textures,
                  TextCache& texts, RotationCache* rotations = nullptr, FrameReuse* reuse = nullptr,
                  SliceCache* slices = nullptr, FadeCopies* fades = nullptr,
                  TurnedGroups* groups = nullptr);
    ~RenderContext() { Flush(); }
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    const Camera& camera() const { return camera_; }
    int screenWidth() const { return camera_.screenWidth(); }
    int screenHeight() const { return camera_.screenHeight(); }
    TextureCache& textures() const { return textures_; }
    TextCache& texts() const { return texts_; }

    /// Draws `tex` (or its `src` part, in texture pixels) into `dst`, turned by `angleDeg` about
    /// `pivot` (a fraction of dst from its top-left, y down; (0.5, 0.5) is the centre), tinted
    /// (colour and alpha multiply the image), mirrored by `flip`.
    void DrawTexture(const Texture& tex, const RectF& dst, float angleDeg = 0,
                     Vec2 pivot = {0.5f, 0.5f}, Color tint = Color::White(), Flip flip = Flip::None,
                     const SDL_Rect* src = nullptr);

    /// Draws `tex` as nine slices into `dst`: the corners keep their size, the edges stretch one
    /// way, the middle both. `srcBorders` are in texture pixels, `dstBorders` in screen pixels
    /// (shrunk together when dst is smaller than the two borders). Turned as in DrawTexture.
    void DrawNineSlice(const Texture& tex, const RectF& dst, const Borders& srcBorders,
                       const Borders& dstBorders, Color tint = Color::White(), float angleDeg = 0,
                       Vec2 pivot = {0.5f, 0.5f}, bool fillCenter = true);

    /// A solid rectangle, alpha-blended.
    void FillRect(const RectF& rect, Color color);

    /// Triangles in screen pixels, alpha-blended; `tex` may be null (plain colour). The vertex
    /// colours carry the tint.
    void DrawGeometry(const Texture* tex, std::vector<SDL_Vertex> vertices);

    /// `text` laid into `box` per `style` (alignment, wrap, auto-shrink), optionally turned by
    /// angleDeg about the box centre. Returns the rectangle the text covers (unturned).
    RectF DrawText(const std::string& text, const RectF& box, const TextStyle& style,
                   float angleDeg = 0);

    /// Limits drawing to `rect` (intersected with the current clip) until PopClip.
    void PushClip(const RectF& rect);
    void PopClip();
    /// The current clip is empty: nothing would show, so draws are skipped.
    bool clippedAway() const {
        return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
    }

    /// Runs a draw now, cut to `region` if given (the frame reuse calls it for the draws it lets
    /// through).
    void Run(const DrawOp& op, const SDL_Rect* region = nullptr);
    /// The renderer's clip is no longer known (targets were switched).
    void ForgetClip() { clipKnown_ = false; }
    /// Passes on the draws held back to be drawn as one; before the target changes or the
    /// frame ends.
    void Flush();

private:
    void Submit(DrawOp op);
    void Pass(DrawOp op);
    void ApplyClip(const DrawOp& op, const SDL_Rect* region);
    bool DrawTurnedCopy(const DrawOp& op);
    bool DrawFadeCopy(const DrawOp& op);
    bool DrawFillTiles(const DrawOp& op);

    SDL_Renderer* renderer_;
    const Camera& camera_;
    TextureCache& textures_;
    TextCache& texts_;
    RotationCache* rotations_;
    FrameReuse* reuse_;
    SliceCache* slices_;
    FadeCopies* fades_;
    TurnedGroups* groups_;
    std::vector<DrawOp> turning_;  // held back: they turn together
    std::vector<SDL_Rect> clips_;
    const SDL_Rect* region_ = nullptr;  // the cut of the draw being run
    bool clipKnown_ = false;            // appliedClip_ is what the renderer clips to
    bool appliedHasClip_ = false;
    SDL_Rect appliedClip_{};
};

/// Clips for its lifetime (scroll views, masks).
class ClipScope {
public:
    ClipScope(RenderContext& ctx, const RectF& rect) : ctx_(ctx) { ctx_.PushClip(rect); }
    ~ClipScope() { ctx_.PopClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    RenderContext& ctx_;
};

}  // namespace engine::render
