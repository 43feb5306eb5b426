#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fonts.h"
#include "engine/render/rotation_cache.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

RenderContext::RenderContext(SDL_Renderer* renderer, const Camera& camera, TextureCache& textures,
                             TextCache& texts, RotationCache* rotations)
    : renderer_(renderer),
      camera_(camera),
      textures_(textures),
      texts_(texts),
      rotations_(rotations) {}

void RenderContext::DrawTexture(const Texture& tex, const RectF& dst, float angleDeg, Vec2 pivot,
                                Color tint, Flip flip, const SDL_Rect* src) {
    SDL_Texture* t = tex.sdl();
    if (!t || dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || clippedAway()) return;
    const SDL_Color k = ToSdl(tint);
    SDL_SetTextureColorMod(t, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t, k.a);
    // Opaque art drawn untinted needs no blending. Only opaque rasters are switched, so a render
    // target keeps the blend mode its owner set.
    if (tex.opaque())
        SDL_SetTextureBlendMode(t, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect d = dst.sdl();
    if (angleDeg == 0 && flip == Flip::None) {
        const bool whole =
            !src || (src->x == 0 && src->y == 0 && src->w == tex.width() && src->h == tex.height());
        if (whole && std::fabs(d.w - tex.width()) < 1 && std::fabs(d.h - tex.height()) < 1) {
            // A raster made for this size: copy it pixel for pixel (the renderer places rects at
            // whole pixels anyway), which skips the scaler.
            d = {static_cast<float>(static_cast<int>(d.x)),
                 static_cast<float>(static_cast<int>(d.y)), static_cast<float>(tex.width()),
                 static_cast<float>(tex.height())};
        }
        SDL_RenderCopyF(renderer_, t, src, &d);
        return;
    }
    const SDL_FPoint centre{pivot.x * dst.w, pivot.y * dst.h};
    const int f = static_cast<int>(flip);
    const auto sdlFlip = static_cast<SDL_RendererFlip>(((f & 1) ? SDL_FLIP_HORIZONTAL : 0) |
                                                       ((f & 2) ? SDL_FLIP_VERTICAL : 0));
    // SDL turns clockwise on screen; ours is counter-clockwise.
    const bool whole =
        !src || (src->x == 0 && src->y == 0 && src->w == tex.width() && src->h == tex.height());
    if (whole && DrawTurnedCopy(tex, d, -angleDeg, centre, sdlFlip, k)) return;
    SDL_RenderCopyExF(renderer_, t, src, &d, -angleDeg, &centre, sdlFlip);
}

bool RenderContext::DrawTurnedCopy(const Texture& tex, const SDL_FRect& d, double clockwiseDeg,
                                   SDL_FPoint centre, SDL_RendererFlip flip, SDL_Color tint) {
    if (!rotations_) return false;
    const int madeBefore = rotations_->made();
    const RotationCache::Turned turned = rotations_->Find(
        tex, static_cast<int>(d.w), static_cast<int>(d.h), clockwiseDeg, centre, flip);
    // Making a copy switches render targets, which drops the clip.
    if (rotations_->made() != madeBefore && !clips_.empty() && !clippedAway())
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    if (!turned.image || !turned.image->sdl()) return false;
    SDL_Texture* img = turned.image->sdl();
    SDL_SetTextureColorMod(img, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(img, tint.a);
    const SDL_Rect to{static_cast<int>(d.x) + turned.dx, static_cast<int>(d.y) + turned.dy,
                      turned.image->width(), turned.image->height()};
    SDL_RenderCopy(renderer_, img, nullptr, &to);
    return true;
}

void RenderContext::DrawNineSlice(const Texture& tex, const RectF& dst, const Borders& srcBorders,
                                  const Borders& dstBorders, Color tint, float angleDeg, Vec2 pivot,
                                  bool fillCenter) {
    if (!tex.sdl() || dst.w <= 0 || dst.h <= 0) return;
    const int tw = tex.width(), th = tex.height();
    // Source cuts in texture pixels, kept inside the texture.
    auto cut = [](float a, float b, int size, int out[4]) {
        int l = std::clamp(static_cast<int>(std::lround(a)), 0, size);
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
    const SDL_Color k = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    const SDL_FRect r = rect.sdl();
    SDL_RenderFillRectF(renderer_, &r);
}

RectF RenderContext::DrawText(const std::string& text, const RectF& box, const TextStyle& style,
                              float angleDeg) {
    const TextImage img = texts_.Layout(text, box.w, box.h, style);
    if (!img.texture || !img.texture->sdl()) return {box.x, box.y, 0, 0};
    const float w = static_cast<float>(img.texture->width());
    const float h = static_cast<float>(img.texture->height());
    float x = box.x, y = box.y;
    switch (style.hAlign) {
        case HAlign::Left:
            break;
        case HAlign::Center:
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
    const Vec2 pivot{(box.x + box.w * 0.5f - x) / w, (box.y + box.h * 0.5f - y) / h};
    DrawTexture(*img.texture, dst, angleDeg, pivot, style.color);
    return dst;
}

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
    clips_.push_back(r);
    // SDL reads an empty clip as "no clip"; clippedAway() skips the draws instead.
    if (!clippedAway()) SDL_RenderSetClipRect(renderer_, &r);
}

void RenderContext::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty())
        SDL_RenderSetClipRect(renderer_, nullptr);
    else if (!clippedAway())
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace engine::render
