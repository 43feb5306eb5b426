/*
 * Turns drawing calls into DrawOps and carries them out with SDL. The public draws build an op and
 * hand it to Submit, which stamps it with the current clip and may gather it into a run of turned
 * draws; Flush composes that run or releases it op by op. Pass then gives each op to the
 * FrameReuse, if there is one, or straight to Run, where SDL is called. Run tries cached copies
 * before drawing the plain way. Making such a copy switches render targets, so the remembered clip
 * must be forgotten and applied again before drawing goes on.
 */
#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fade_copies.h"
#include "engine/render/fonts.h"
#include "engine/render/frame_reuse.h"
#include "engine/render/rotation_cache.h"
#include "engine/render/slice_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/turned_groups.h"

namespace engine::render {

namespace {

// The handle that owns `tex`; a texture not made through one is pointed at without owning.
DrawOp OnTexture(const Texture& tex, DrawOp::Kind kind) {
    DrawOp op;
    op.kind = kind;
    // Gives an empty handle when no shared_ptr owns the texture.
    op.texture = tex.weak_from_this().lock();
    if (!op.texture) {
        // An alias of an empty handle: it points at the texture but does not keep it alive, so the
        // texture must outlive the op. `held` tells such ops apart.
        op.texture = TextureHandle(TextureHandle{}, &tex);
        op.held = false;
    }
    op.serial = tex.serial();
    op.opaque = tex.opaque();
    return op;
}

}  // namespace

// The helpers passed as pointers may be null: each is tested before use, and drawing then takes
// the plain path. Flush needs no test, since `turning_` is filled only when `groups_` is set.
RenderContext::RenderContext(SDL_Renderer* renderer, const Camera& camera, TextureCache& textures,
                             TextCache& texts, RotationCache* rotations, FrameReuse* reuse,
                             SliceCache* slices, FadeCopies* fades, TurnedGroups* groups)
    : renderer_(renderer),
      camera_(camera),
      textures_(textures),
      texts_(texts),
      rotations_(rotations),
      reuse_(reuse),
      slices_(slices),
      fades_(fades),
      groups_(groups) {}

// Draws nothing yet: what SDL will need is settled here and stored in the op, because the op may
// run much later. `pivot` is a fraction of the destination, {0.5, 0.5} being its centre, and may
// lie outside 0 to 1.
void RenderContext::DrawTexture(const Texture& tex, const RectF& dst, float angleDeg, Vec2 pivot,
                                Color tint, Flip flip, const SDL_Rect* src) {
    SDL_Texture* t = tex.sdl();
    if (!t || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || clippedAway()) return;
    DrawOp op = OnTexture(tex, DrawOp::Kind::Copy);
    op.color = ToSdl(tint);
    // Opaque art drawn untinted needs no blending. Only opaque rasters are switched, so a render
    // target keeps the blend mode its owner set.
    if (tex.opaque())
        op.blend = op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    else
        SDL_GetTextureBlendMode(t, &op.blend);
    if (src) {
        op.src = *src;
        op.hasSrc = true;
    }
    SDL_FRect d = dst.sdl();
    const bool whole =
        !src || (src->x == 0 && src->y == 0 && src->w == tex.width() && src->h == tex.height());
    // A raster made for this size is drawn at its own size, which skips the scaler (the renderer
    // cuts sizes to whole pixels anyway; turned, it would stretch the image first).
    const bool ownSize =
        whole && std::fabs(d.w - tex.width()) < 1 && std::fabs(d.h - tex.height()) < 1;
    if (angleDeg == 0 && flip == Flip::None) {
        if (ownSize)
            d = {static_cast<float>(static_cast<int>(d.x)),
                 static_cast<float>(static_cast<int>(d.y)), static_cast<float>(tex.width()),
                 static_cast<float>(tex.height())};
    } else {
        if (ownSize) {
            d.w = static_cast<float>(tex.width());
            d.h = static_cast<float>(tex.height());
        }
        // SDL wants the centre in pixels from the destination's corner, so it is worked out after
        // the size has been settled above.
        op.centre = {pivot.x * d.w, pivot.y * d.h};
        // The flip value is read as two bits, 1 for horizontal and 2 for vertical, so 3 is both.
        const int f = static_cast<int>(flip);
        op.flip = static_cast<SDL_RendererFlip>(((f & 1) ? SDL_FLIP_HORIZONTAL : 0) |
                                                ((f & 2) ? SDL_FLIP_VERTICAL : 0));
        op.angle = -angleDeg;  // SDL turns clockwise on screen; ours is counter-clockwise.
    }
    op.dst = d;
    Submit(std::move(op));
}

// The one way in for every op. Ops that can join a turned group are held in `turning_`; any other
// op flushes them first, so the drawing order is kept.
void RenderContext::Submit(DrawOp op) {
    if (!clips_.empty()) {
        op.clip = clips_.back();
        op.hasClip = true;
    }
    if (groups_ && TurnedGroups::Joins(op)) {
        // The new op is compared with the first of the run only. If they do not belong together,
        // the old run is flushed and this op starts another.
        if (!turning_.empty() && !TurnedGroups::Together(turning_.front(), op)) Flush();
        turning_.push_back(std::move(op));
        return;
    }
    Flush();
    Pass(std::move(op));
}

void RenderContext::Flush() {
    if (turning_.empty()) return;
    std::vector<DrawOp> run;
    // Taken out of the member first, so `turning_` is already empty while the ops are passed on.
    run.swap(turning_);
    DrawOp one;
    // A changed count of made images is how this class learns that a helper has switched render
    // targets; the fade and rotation copies are watched in the same way.
    const int madeBefore = groups_->made();
    const bool composed = groups_->Compose(run, one);
    // Laying out an image may read pixels back, which switches render targets.
    if (groups_->made() != madeBefore) ForgetClip();
    if (composed) {
        Pass(std::move(one));
        return;
    }
    // No single image could stand for the run, so its ops go on one by one in the order they came.
    for (DrawOp& op : run) Pass(std::move(op));
}

void RenderContext::Pass(DrawOp op) {
    if (reuse_)
        reuse_->Submit(std::move(op), *this);
    else
        Run(op);
}

// Sets the op's clip, cut to `region` when one is being redrawn: a clip of {0, 0, 100, 100} and a
// region of {50, 50, 100, 100} give {50, 50, 50, 50}. An op without a clip gets the region itself.
void RenderContext::ApplyClip(const DrawOp& op, const SDL_Rect* region) {
    SDL_Rect clip = op.clip;
    bool has = op.hasClip;
    if (region) {
        if (!has || !SDL_IntersectRect(&op.clip, region, &clip)) clip = has ? SDL_Rect{} : *region;
        has = true;
    }
    // Spares the SDL call when the same clip is already set. This holds only while nothing else
    // changes the renderer's clip; whatever does must be followed by ForgetClip.
    if (clipKnown_ && appliedHasClip_ == has && (!has || SDL_RectEquals(&appliedClip_, &clip)))
        return;
    SDL_RenderSetClipRect(renderer_, has ? &clip : nullptr);
    clipKnown_ = true;
    appliedHasClip_ = has;
    appliedClip_ = clip;
}

void RenderContext::Run(const DrawOp& op, const SDL_Rect* region) {
    SDL_Texture* t = op.texture ? op.texture->sdl() : nullptr;
    // Fills and geometry can go without a texture, a copy cannot.
    if (op.kind != DrawOp::Kind::Geometry && op.kind != DrawOp::Kind::Fill && !t) return;
    // An op whose clip misses the region has nothing to draw there. Leaving here also keeps
    // ApplyClip from handing SDL an empty clip.
    if (region && op.hasClip && !SDL_HasIntersection(&op.clip, region)) return;
    // Kept so that the cached-copy helpers can apply the same clip again after a target switch.
    region_ = region;
    ApplyClip(op, region);
    switch (op.kind) {
        case DrawOp::Kind::Fill:
            if (DrawFillTiles(op)) return;
            SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            return;
        case DrawOp::Kind::Geometry:
            if (t) {
                // The vertex colour carries the tint; a mod left by an earlier copy must not add
                // to it.
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, t, op.vertices.data(),
                               static_cast<int>(op.vertices.size()), nullptr, 0);
            return;
        case DrawOp::Kind::Copy:
            break;
    }
    // Comes before the texture's own tint and blending are touched, since a fade copy is drawn in
    // place of the texture.
    if (DrawFadeCopy(op)) return;
    SDL_SetTextureColorMod(t, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(t, op.color.a);
    // Starts as the op's own mode, so if the query fails nothing is switched and nothing put back.
    SDL_BlendMode was = op.blend;
    SDL_GetTextureBlendMode(t, &was);
    if (was != op.blend) SDL_SetTextureBlendMode(t, op.blend);
    const SDL_Rect* src = op.hasSrc ? &op.src : nullptr;
    if (op.angle == 0 && op.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, t, src, &op.dst);
    } else {
        const Texture& tex = *op.texture;
        const bool whole =
            !src || (src->x == 0 && src->y == 0 && src->w == tex.width() && src->h == tex.height());
        // Notes on the op whether a cached turned copy could not serve. Only whole textures are
        // looked up, so a part of one always counts as turned directly.
        op.turnedDirectly = !whole || !DrawTurnedCopy(op);
        // Art turned for a moment (a shaken cup, a piece tumbling) is turned here; the renderer
        // turns only what must be stretched a lot.
        const bool turnedHere =
            op.turnedDirectly && whole && rotations_ &&
            rotations_->DrawTurnedNow(tex, op.dst, op.angle, op.centre, op.flip, op.color,
                                      appliedHasClip_ ? &appliedClip_ : nullptr);
        if (op.turnedDirectly && !turnedHere)
            SDL_RenderCopyExF(renderer_, t, src, &op.dst, op.angle, &op.centre, op.flip);
    }
    // Opaque rasters keep the mode of their last draw; others get their owner's back.
    if (was != op.blend && !op.opaque) SDL_SetTextureBlendMode(t, was);
}

// True when tiles from the fade cache have drawn the fill; on false nothing is drawn and the
// caller fills the rectangle itself.
bool RenderContext::DrawFillTiles(const DrawOp& op) {
    if (!fades_) return false;
    const int madeBefore = fades_->made();
    const Texture* tile = fades_->FillTile(op.dst, op.color);
    // Making a tile switches render targets, which drops the clip.
    if (fades_->made() != madeBefore) {
        ForgetClip();
        ApplyClip(op, region_);
    }
    if (!tile || !tile->sdl()) return false;
    FadeCopies::DrawTiles(renderer_, *tile, op.dst, op.color.a);
    return true;
}

// Serves only a whole texture, neither turned nor flipped, that FadeCopies accepts at this size
// and colour. On false the caller draws the texture itself.
bool RenderContext::DrawFadeCopy(const DrawOp& op) {
    const Texture& tex = *op.texture;
    const bool whole = !op.hasSrc || (op.src.x == 0 && op.src.y == 0 && op.src.w == tex.width() &&
                                      op.src.h == tex.height());
    if (!fades_ || !whole || op.angle != 0 || op.flip != SDL_FLIP_NONE ||
        !FadeCopies::Serves(tex, static_cast<int>(op.dst.w), static_cast<int>(op.dst.h), op.color))
        return false;
    const int madeBefore = fades_->made();
    const Texture* copy = fades_->Find(tex);
    // Making a copy switches render targets, which drops the clip.
    if (fades_->made() != madeBefore) {
        ForgetClip();
        ApplyClip(op, region_);
    }
    if (!copy || !copy->sdl()) return false;
    // The fade's strength is set at each draw, so one copy can serve every step of a fade.
    SDL_SetTextureAlphaMod(copy->sdl(), op.color.a);
    SDL_RenderCopyF(renderer_, copy->sdl(), nullptr, &op.dst);
    return true;
}

// The turn and flip are already in the cached image, so a plain copy is enough. Tint and alpha are
// set per draw, letting differently tinted draws share an image.
bool RenderContext::DrawTurnedCopy(const DrawOp& op) {
    if (!rotations_) return false;
    const int madeBefore = rotations_->made();
    const RotationCache::Turned turned =
        rotations_->Find(*op.texture, static_cast<int>(op.dst.w), static_cast<int>(op.dst.h),
                         op.angle, op.centre, op.flip);
    // Making a copy switches render targets, which drops the clip.
    if (rotations_->made() != madeBefore) {
        ForgetClip();
        ApplyClip(op, region_);
    }
    if (!turned.image || !turned.image->sdl()) return false;
    SDL_Texture* img = turned.image->sdl();
    SDL_SetTextureColorMod(img, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(img, op.color.a);
    // A turned image covers another box than the upright one, so `dx` and `dy` shift it from the
    // destination's whole-pixel corner. It is drawn at its own size, without scaling.
    const SDL_Rect to{static_cast<int>(op.dst.x) + turned.dx,
                      static_cast<int>(op.dst.y) + turned.dy, turned.image->width(),
                      turned.image->height()};
    SDL_RenderCopy(renderer_, img, nullptr, &to);
    return true;
}

// Cuts texture and box into three columns and three rows by their borders, so that corners and
// edges keep their widths while the middle stretches. An unturned box is drawn as one composed
// image when the slice cache supplies it, otherwise slice by slice.
void RenderContext::DrawNineSlice(const Texture& tex, const RectF& dst, const Borders& srcBorders,
                                  const Borders& dstBorders, Color tint, float angleDeg, Vec2 pivot,
                                  bool fillCenter) {
    if (!tex.sdl() || dst.w <= 0 || dst.h <= 0) return;
    const int tw = tex.width(), th = tex.height();
    // Source cuts in texture pixels, kept inside the texture.
    auto cut = [](float a, float b, int size, int out[4]) {
        int l = std::clamp(static_cast<int>(std::lround(a)), 0, size);
        // The second border gets only what the first leaves: borders 6 and 8 in a 10-pixel texture
        // become 6 and 4, the cuts are 0, 6, 6, 10, and the empty middle is skipped when drawing.
        int r = std::clamp(static_cast<int>(std::lround(b)), 0, size - l);
        out[0] = 0, out[1] = l, out[2] = size - r, out[3] = size;
    };
    int sx[4], sy[4];
    cut(srcBorders.left, srcBorders.right, tw, sx);
    cut(srcBorders.top, srcBorders.bottom, th, sy);

    // Destination cuts; both borders shrink together when the box is too small for them.
    auto place = [](float start, float size, float a, float b, float out[4]) {
        a = std::max(a, 0.0f), b = std::max(b, 0.0f);
        if (a + b > size && a + b > 0) {
            // Borders 20 and 40 in a box of 30 give k = 0.5, so they become 10 and 20 and meet
            // with no middle.
            const float k = size / (a + b);
            a *= k, b *= k;
        }
        out[0] = start, out[1] = start + a, out[2] = start + size - b, out[3] = start + size;
    };
    float dx[4], dy[4];
    place(dst.x, dst.w, dstBorders.left, dstBorders.right, dx);
    place(dst.y, dst.h, dstBorders.top, dstBorders.bottom, dy);
    if (angleDeg == 0) {
        // Whole-pixel seams, so neighbouring slices neither gap nor overlap.
        for (float& v : dx) v = std::round(v);
        for (float& v : dy) v = std::round(v);
    }

    if (angleDeg == 0 && slices_) {
        SliceCache::Layout layout{.fillCenter = fillCenter};
        for (int i = 0; i < 4; ++i) {
            layout.srcX[i] = sx[i], layout.srcY[i] = sy[i];
            // Measured from the box's corner, so the same box elsewhere on screen asks for the
            // same layout.
            layout.dstX[i] = static_cast<int>(dx[i] - dx[0]);
            layout.dstY[i] = static_cast<int>(dy[i] - dy[0]);
        }
        const TextureHandle* whole = slices_->Find(tex, layout);
        ForgetClip();  // composing switches render targets
        if (whole && *whole) {
            DrawTexture(**whole,
                        {dx[0], dy[0], static_cast<float>((*whole)->width()),
                         static_cast<float>((*whole)->height())},
                        0, {0.5f, 0.5f}, tint);
            return;
        }
    }
    // All slices turn about one point on screen, so each gets that point as a fraction of its own
    // box. With the point at x = 50, a slice at 80 that is 20 wide gets (50 - 80) / 20 = -1.5,
    // which DrawTexture turns back into -30 pixels.
    const Vec2 pivotPoint{dst.x + pivot.x * dst.w, dst.y + pivot.y * dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) continue;
            const SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const RectF d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            const Vec2 p{(pivotPoint.x - d.x) / d.w, (pivotPoint.y - d.y) / d.h};
            DrawTexture(tex, d, angleDeg, p, tint, Flip::None, &s);
        }
    }
}

void RenderContext::FillRect(const RectF& rect, Color color) {
    if (rect.w <= 0 || rect.h <= 0 || color.a <= 0 || clippedAway()) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.color = ToSdl(color);
    // An opaque colour blended is the colour itself: the plain fill is many times cheaper.
    op.blend = op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.dst = rect.sdl();
    Submit(std::move(op));
}

void RenderContext::DrawGeometry(const Texture* tex, std::vector<SDL_Vertex> vertices) {
    if (vertices.empty() || clippedAway()) return;
    // A texture with no SDL texture behind it is dropped, and the shape is drawn in its vertex
    // colours alone.
    if (tex && !tex->sdl()) tex = nullptr;
    DrawOp op;
    if (tex) op = OnTexture(*tex, DrawOp::Kind::Geometry);
    // Set again for shapes without a texture, which skip OnTexture.
    op.kind = DrawOp::Kind::Geometry;
    op.vertices = std::move(vertices);
    Submit(std::move(op));
}

// Returns the rectangle the text fills before any turning, or an empty one at the box's corner
// when there is no image to draw.
RectF RenderContext::DrawText(const std::string& text, const RectF& box, const TextStyle& style,
                              float angleDeg) {
    const TextImage img = texts_.Layout(text, box.w, box.h, style);
    if (!img.texture || !img.texture->sdl()) return {box.x, box.y, 0, 0};
    const float w = static_cast<float>(img.texture->width()) * img.scale;
    const float h = static_cast<float>(img.texture->height()) * img.scale;
    float x = box.x, y = box.y;
    switch (style.hAlign) {
        case HAlign::Left:
            break;
        case HAlign::Center:
            // Text wider than the box sticks out equally on both sides: 140 in a box of 100 starts
            // 20 to the left.
            x += (box.w - w) * 0.5f;
            break;
        case HAlign::Right:
            x += box.w - w;
            break;
    }
    switch (style.vAlign) {
        case VAlign::Top:
            break;
        case VAlign::Middle:
            y += (box.h - h) * 0.5f;
            break;
        case VAlign::Bottom:
            y += box.h - h;
            break;
    }
    if (angleDeg == 0) {
        // Glyphs drawn at whole pixels stay crisp.
        x = std::round(x);
        y = std::round(y);
    }
    const RectF dst{x, y, w, h};
    // Text turns about the centre of its box, not of its image, so the pivot can lie outside the
    // image: left-aligned text 50 wide in a box of 200 gets 100 / 50 = 2.
    const Vec2 pivot{(box.x + box.w * 0.5f - x) / w, (box.y + box.h * 0.5f - y) / h};
    DrawTexture(*img.texture, dst, angleDeg, pivot, style.color);
    return dst;
}

// Rounds outwards so that partly covered pixels stay inside: x = 10.4 with width 20 runs from 10
// to 31. A nested clip is cut to the one around it and so can only shrink.
void RenderContext::PushClip(const RectF& rect) {
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    SDL_Rect r{x0, y0, static_cast<int>(std::ceil(rect.x + rect.w)) - x0,
               static_cast<int>(std::ceil(rect.y + rect.h)) - y0};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clips_.back(), &r, &both)) both = {r.x, r.y, 0, 0};
        r = both;
    }
    // Each draw carries the clip it is made under; an empty one (which SDL would read as "no
    // clip") makes clippedAway() skip the draws instead.
    clips_.push_back(r);
}

// Affects only later draws, since ops already submitted carry their own clip. A pop with nothing
// pushed is ignored.
void RenderContext::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine::render
