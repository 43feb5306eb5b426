#include "engine/render/frame_reuse.h"

#include <algorithm>

#include "engine/render/render_context.h"

namespace engine::render {

namespace {

// At most this many damaged regions; more are merged into their neighbours.
constexpr size_t kMostRegions = 6;
// How far ahead a draw that comes or goes is looked past to match the rest.
constexpr size_t kResyncWindow = 64;
// Damage over this share of the frame is drawn whole: one pass is cheaper than many cuts.
constexpr double kWholeShare = 0.6;

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

long Area(const SDL_Rect& r) {
    return Empty(r) ? 0 : static_cast<long>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Merges regions that overlap, then the pairs that grow least, until few enough remain.
void Merge(std::vector<SDL_Rect>& regions) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < regions.size() && !merged; ++i)
            for (size_t j = i + 1; j < regions.size() && !merged; ++j)
                if (SDL_HasIntersection(&regions[i], &regions[j])) {
                    regions[i] = Union(regions[i], regions[j]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    while (regions.size() > kMostRegions) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < regions.size(); ++i)
            for (size_t j = i + 1; j < regions.size(); ++j) {
                const long growth =
                    Area(Union(regions[i], regions[j])) - Area(regions[i]) - Area(regions[j]);
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        regions[bi] = Union(regions[bi], regions[bj]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
        Merge(regions);
    }
}

}  // namespace

void FrameReuse::Begin(RenderTarget& frame, Color clear) {
    if (&frame != frame_ || !(clear == clear_)) Forget();
    frame_ = &frame;
    clear_ = clear;
    frameOps_.clear();
    immediate_ = false;
    ran_ = 0;
    redrawn_ = 0;
}

void FrameReuse::Forget() {
    frameHolds_ = false;
    lastOps_.clear();
}

void FrameReuse::Submit(DrawOp op, RenderContext& ctx) {
    if (!immediate_ && op.held) {
        frameOps_.push_back(std::move(op));
        return;
    }
    // A texture no handle owns may be gone by the end of the frame: draw everything now.
    if (!immediate_) {
        immediate_ = true;
        DrawWhole(ctx);
    }
    frameOps_.push_back(std::move(op));
    ctx.Run(frameOps_.back());
    ++ran_;
}

void FrameReuse::End(RenderContext& ctx) {
    if (!immediate_) {
        if (!frameHolds_) {
            DrawWhole(ctx);
        } else {
            const std::vector<SDL_Rect> damage = Damage();
            long area = 0;
            for (const SDL_Rect& r : damage) area += Area(r);
            if (area > kWholeShare * frame_->width() * frame_->height())
                DrawWhole(ctx);
            else
                for (const SDL_Rect& r : damage) Redraw(r, ctx);
        }
    }
    ctx.ForgetClip();
    lastOps_ = std::move(frameOps_);
    frameOps_.clear();
    frameHolds_ = true;
    ranLastFrame_ = ran_;
    redrawnLastFrame_ = redrawn_;
}

std::vector<SDL_Rect> FrameReuse::Damage() const {
    const SDL_Rect screen{0, 0, frame_->width(), frame_->height()};
    std::vector<SDL_Rect> regions;
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect on;
        if (!Empty(r) && SDL_IntersectRect(&r, &screen, &on)) regions.push_back(on);
    };
    // The last frame's draws matched to this one's in order; a draw or a run of draws that comes
    // or goes in between (a liquid drawn in more tiles) leaves the ones after it matched.
    const size_t nOld = lastOps_.size(), nNew = frameOps_.size();
    auto same = [&](size_t i, size_t j) {
        return frameOps_[j].Reusable() && lastOps_[i].SameAs(frameOps_[j]) &&
               !lastOps_[i].turnedDirectly;
    };
    auto resync = [&](size_t from, size_t count, auto&& matches) {
        for (size_t k = 1; k <= kResyncWindow && from + k < count; ++k)
            if (matches(from + k)) return k;
        return size_t{0};
    };
    for (size_t i = 0, j = 0; i < nOld || j < nNew;) {
        if (i < nOld && j < nNew && same(i, j)) {
            ++i, ++j;
            continue;
        }
        const size_t comes = i < nOld ? resync(j, nNew, [&](size_t k) { return same(i, k); }) : 0;
        const size_t goes = j < nNew ? resync(i, nOld, [&](size_t k) { return same(k, j); }) : 0;
        if (comes && (!goes || comes <= goes)) {
            for (; comes > 0 && j < nNew && !(i < nOld && same(i, j)); ++j)
                add(frameOps_[j].Bounds());
        } else if (goes) {
            for (; i < nOld && !(j < nNew && same(i, j)); ++i) add(lastOps_[i].Bounds());
        } else {
            if (i < nOld) add(lastOps_[i++].Bounds());
            if (j < nNew) add(frameOps_[j++].Bounds());
        }
    }
    Merge(regions);
    // A draw that may not be cut and reaches into a region is drawn whole within it.
    for (bool grown = true; grown;) {
        grown = false;
        for (SDL_Rect& r : regions)
            for (const DrawOp& op : frameOps_) {
                const SDL_Rect b = op.Bounds();
                if (Empty(b) || !SDL_HasIntersection(&r, &b) || Contains(r, b) || op.ExactWhenCut())
                    continue;
                SDL_Rect on;
                if (!SDL_IntersectRect(&b, &screen, &on) || Contains(r, on)) continue;
                r = Union(r, on);
                grown = true;
            }
        if (grown) Merge(regions);
    }
    return regions;
}

void FrameReuse::Fill(const SDL_Rect* region) {
    const SDL_Color c = ToSdl(clear_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    if (region)
        SDL_RenderFillRect(renderer_, region);
    else
        SDL_RenderClear(renderer_);
}

void FrameReuse::DrawWhole(RenderContext& ctx) {
    // A first draw that paints every pixel makes the clear pointless.
    if (frameOps_.empty() || !frameOps_[0].CoversFrame(frame_->width(), frame_->height()))
        Fill(nullptr);
    ctx.ForgetClip();
    for (const DrawOp& op : frameOps_) {
        ctx.Run(op);
        ++ran_;
    }
    redrawn_ += static_cast<long>(frame_->width()) * frame_->height();
}

void FrameReuse::Redraw(const SDL_Rect& region, RenderContext& ctx) {
    if (frameOps_.empty() || !frameOps_[0].CoversFrame(frame_->width(), frame_->height()))
        Fill(&region);
    ctx.ForgetClip();
    for (const DrawOp& op : frameOps_) {
        const SDL_Rect b = op.Bounds();
        if (Empty(b) || !SDL_HasIntersection(&b, &region)) continue;
        ctx.Run(op, &region);
        ++ran_;
    }
    redrawn_ += Area(region);
}

}  // namespace engine::render
