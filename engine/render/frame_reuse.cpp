#include "engine/render/frame_reuse.h"

#include <algorithm>

#include "engine/render/render_context.h"

namespace engine::render {

namespace {
// A beginning is kept once no frame of this many has differed earlier in it, so draws that change
// on alternate frames do not make a copy every frame.
constexpr size_t kSteadyFrames = 8;
}  // namespace

void FrameReuse::Begin(RenderTarget& frame, Color clear) {
    if (&frame != frame_ || !(clear == clear_)) Forget();
    frame_ = &frame;
    clear_ = clear;
    if (kept_ && (kept_->width() != frame.width() || kept_->height() != frame.height())) {
        kept_.reset();
        keptOps_.clear();
    }
    frameOps_.clear();
    drawing_ = false;
    keptMatches_ = true;
    ran_ = 0;
}

void FrameReuse::Forget() {
    frameHolds_ = false;
    lastOps_.clear();
    keptOps_.clear();
}

void FrameReuse::Submit(DrawOp op, RenderContext& ctx) {
    frameOps_.push_back(std::move(op));
    const size_t at = frameOps_.size() - 1;
    const DrawOp& now = frameOps_.back();
    if (!drawing_) {
        if (keptMatches_ && at < keptOps_.size() && !keptOps_[at].SameAs(now)) keptMatches_ = false;
        if (frameHolds_ && at < lastOps_.size() && now.Reusable() && lastOps_[at].SameAs(now))
            return;
        Diverge(at, ctx);
    }
    ctx.Run(now);
    ++ran_;
}

void FrameReuse::End(RenderContext& ctx) {
    if (!drawing_ && !(frameHolds_ && frameOps_.size() == lastOps_.size()))
        Diverge(frameOps_.size(), ctx);
    lastOps_ = std::move(frameOps_);
    frameOps_.clear();
    frameHolds_ = true;
    ranLastFrame_ = ran_;
}

void FrameReuse::Diverge(size_t at, RenderContext& ctx) {
    drawing_ = true;
    const size_t keptLength = keptOps_.size();
    const bool keptFits = kept_ && keptMatches_ && keptLength > 0 && keptLength <= at;
    if (frameHolds_ && at == lastOps_.size()) {
        // The frame already shows everything before this draw.
    } else if (keptFits) {
        SDL_Texture* k = kept_->texture()->sdl();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(k, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, k, nullptr, nullptr);
        ctx.ForgetClip();
        Replay(keptLength, at, ctx);
    } else {
        // A first draw that paints every pixel makes the clear pointless.
        if (frameOps_.empty() || !frameOps_[0].CoversFrame(frame_->width(), frame_->height())) {
            const SDL_Color c = ToSdl(clear_);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            SDL_RenderClear(renderer_);
        }
        Replay(0, at, ctx);
    }
    if (WorthKeeping(at) && !(keptFits && keptLength == at)) Keep(at);
    recentDivergences_.push_back(at);
    if (recentDivergences_.size() > kSteadyFrames) recentDivergences_.pop_front();
    ctx.ForgetClip();  // a copy or a switch of targets sets the clip its own way
}

void FrameReuse::Replay(size_t from, size_t to, RenderContext& ctx) {
    for (size_t i = from; i < to; ++i) {
        ctx.Run(frameOps_[i]);
        ++ran_;
    }
}

bool FrameReuse::WorthKeeping(size_t length) const {
    if (length == 0) return false;
    return std::all_of(recentDivergences_.begin(), recentDivergences_.end(),
                       [length](size_t d) { return d >= length; });
}

void FrameReuse::Keep(size_t length) {
    if (!kept_)
        kept_ = std::make_unique<RenderTarget>(renderer_, frame_->width(), frame_->height());
    SDL_Texture* frame = frame_->texture()->sdl();
    if (!kept_->texture()->sdl() || !frame) {
        keptOps_.clear();
        return;
    }
    kept_->Bind();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
    kept_->Unbind();
    keptOps_.assign(frameOps_.begin(), frameOps_.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace engine::render
