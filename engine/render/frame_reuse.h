#pragma once
#include <SDL.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_op.h"
#include "engine/render/render_target.h"

namespace engine::render {

class RenderContext;

/// Spares the software renderer the draws a frame shares with the one before. The frame's draws
/// are held back while they repeat the last frame's; at the first one that differs, the picture
/// made by the ones before it is put back (the last frame itself when nothing came off its end, a
/// kept copy of a long-unchanged beginning, or a fresh clear and a replay) and drawing goes on as
/// usual. A frame that repeats the last one entirely draws nothing. The result is the same pixels
/// as drawing everything.
class FrameReuse {
public:
    explicit FrameReuse(SDL_Renderer* renderer) : renderer_(renderer) {}
    FrameReuse(const FrameReuse&) = delete;
    FrameReuse& operator=(const FrameReuse&) = delete;

    /// Starts a frame drawn into `frame` (bound), which holds the last frame this object ended,
    /// unless Forget was called since. `clear` fills what no draw covers.
    void Begin(RenderTarget& frame, Color clear);
    /// One draw; runs it on `ctx` (with any held back before it) when the picture differs.
    void Submit(DrawOp op, RenderContext& ctx);
    /// Ends the frame: whatever is still held back is settled.
    void End(RenderContext& ctx);
    /// The frame no longer holds what was drawn (resized, drawn without this).
    void Forget();

    /// Draws run in the last frame, and whether it was skipped altogether (for tests).
    int ranLastFrame() const { return ranLastFrame_; }
    bool skippedLastFrame() const { return ranLastFrame_ == 0 && !lastOps_.empty(); }

private:
    void Diverge(size_t at, RenderContext& ctx);
    void Replay(size_t from, size_t to, RenderContext& ctx);
    void Keep(size_t length);
    bool WorthKeeping(size_t length) const;

    SDL_Renderer* renderer_;
    RenderTarget* frame_ = nullptr;
    Color clear_{};
    bool frameHolds_ = false;       // frame_ shows lastOps_
    std::vector<DrawOp> lastOps_;   // what the frame shows
    std::vector<DrawOp> frameOps_;  // this frame's, so far
    bool drawing_ = false;          // past the first difference
    bool keptMatches_ = true;       // frameOps_ begins with keptOps_ so far
    std::unique_ptr<RenderTarget> kept_;
    std::vector<DrawOp> keptOps_;  // what kept_ shows
    std::deque<size_t> recentDivergences_;
    int ran_ = 0, ranLastFrame_ = 0;
};

}  // namespace engine::render
