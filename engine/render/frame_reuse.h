#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_op.h"
#include "engine/render/render_target.h"

namespace engine::render {

class RenderContext;

/// Spares the software renderer the pixels a frame shares with the one before. A frame's draws
/// are held back until its end and compared, one by one, with the last frame's: where a draw
/// differs, its old and new places are damaged, and only the damaged regions are cleared and
/// drawn again (each draw cut to them, except those that would sample differently when cut,
/// which widen the region to hold them whole). A frame that repeats the last one draws nothing.
/// Outside the damage every pixel comes from the same draws in the same order, so the picture is
/// the same as drawing everything.
class FrameReuse {
public:
    explicit FrameReuse(SDL_Renderer* renderer) : renderer_(renderer) {}
    FrameReuse(const FrameReuse&) = delete;
    FrameReuse& operator=(const FrameReuse&) = delete;

    /// Starts a frame drawn into `frame` (bound), which holds the last frame this object ended,
    /// unless Forget was called since. `clear` fills what no draw covers.
    void Begin(RenderTarget& frame, Color clear);
    /// One draw of the frame, held back (or run at once once the frame is being drawn whole).
    void Submit(DrawOp op, RenderContext& ctx);
    /// Ends the frame: draws what differs from the last one.
    void End(RenderContext& ctx);
    /// The frame no longer holds what was drawn (resized, drawn without this).
    void Forget();

    /// Draws run in the last frame, and whether it was skipped altogether (for tests).
    int ranLastFrame() const { return ranLastFrame_; }
    bool skippedLastFrame() const { return ranLastFrame_ == 0 && !lastOps_.empty(); }
    /// Pixels cleared and drawn again in the last frame.
    long redrawnLastFrame() const { return redrawnLastFrame_; }

private:
    std::vector<SDL_Rect> Damage() const;
    void DrawWhole(RenderContext& ctx);
    void Redraw(const SDL_Rect& region, RenderContext& ctx);
    void Fill(const SDL_Rect* region);

    SDL_Renderer* renderer_;
    RenderTarget* frame_ = nullptr;
    Color clear_{};
    bool frameHolds_ = false;       // frame_ shows lastOps_
    bool immediate_ = false;        // this frame is drawn whole as its draws come
    std::vector<DrawOp> lastOps_;   // what the frame shows
    std::vector<DrawOp> frameOps_;  // this frame's, so far
    int ran_ = 0, ranLastFrame_ = 0;
    long redrawn_ = 0, redrawnLastFrame_ = 0;
};

}  // namespace engine::render
