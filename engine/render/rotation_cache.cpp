#include "engine/render/rotation_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

RotationCache::Turned RotationCache::Find(const Texture& tex, int w, int h, double clockwiseDeg,
                                          SDL_FPoint centre, SDL_RendererFlip flip) {
    if (!tex.fixedPixels() || !tex.sdl() || w <= 0 || h <= 0) return {};
    const int tenths = static_cast<int>(std::lround(std::fmod(clockwiseDeg, 360.0) * 10));
    const Key key{tex.serial(),
                  w,
                  h,
                  tenths,
                  static_cast<int>(std::lround(centre.x * 4)),
                  static_cast<int>(std::lround(centre.y * 4)),
                  static_cast<int>(flip)};
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    if (fresh) e.firstSeen = frame_;
    e.lastUse = frame_;
    if (!e.image && e.firstSeen < frame_) {
        e.image = Make(tex, w, h, tenths / 10.0, centre, flip, e.dx, e.dy);
        if (e.image) bytes_ += static_cast<size_t>(e.image->width()) * e.image->height() * 4;
    }
    if (!e.image) return {};
    return {e.image.get(), e.dx, e.dy};
}

TextureHandle RotationCache::Make(const Texture& tex, int w, int h, double angle, SDL_FPoint c,
                                  SDL_RendererFlip flip, int& dx, int& dy) {
    // The turned rectangle's bounds, with a margin for the smoothing at its edges.
    const double rad = angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [px, py] :
         {std::pair{0.0, 0.0}, {double(w), 0.0}, {0.0, double(h)}, {double(w), double(h)}}) {
        const double x = c.x + (px - c.x) * cs - (py - c.y) * sn;
        const double y = c.y + (px - c.x) * sn + (py - c.y) * cs;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    dx = static_cast<int>(std::floor(x0)) - 2;
    dy = static_cast<int>(std::floor(y0)) - 2;
    const int bw = static_cast<int>(std::ceil(x1)) + 2 - dx;
    const int bh = static_cast<int>(std::ceil(y1)) + 2 - dy;

    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh));
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Texture* t = tex.sdl();
    Uint8 r, g, b, a;
    SDL_BlendMode blend;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_GetTextureBlendMode(t, &blend);

    SDL_SetRenderTarget(renderer_, target.get());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Untinted and unblended: the copy holds the turned pixels themselves; the tint and the
    // blending come when it is drawn.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_FRect d{static_cast<float>(-dx), static_cast<float>(-dy), static_cast<float>(w),
                      static_cast<float>(h)};
    const SDL_FPoint centre{c.x, c.y};
    SDL_RenderCopyExF(renderer_, t, nullptr, &d, angle, &centre, flip);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_SetTextureBlendMode(t, blend);

    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(target), bw, bh);
}

void RotationCache::EndFrame() {
    ++frame_;
    // Turns not seen again soon go; made copies when idle or over budget.
    std::vector<std::pair<long, Key>> made;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        const bool idle = frame_ - e.lastUse > (e.image ? kIdleFrames : kSightingFrames);
        if (idle) {
            if (e.image) bytes_ -= static_cast<size_t>(e.image->width()) * e.image->height() * 4;
            it = entries_.erase(it);
            continue;
        }
        if (e.image) made.push_back({e.lastUse, it->first});
        ++it;
    }
    if (bytes_ <= kByteBudget) return;
    std::sort(made.begin(), made.end());
    for (const auto& [lastUse, key] : made) {
        if (bytes_ <= kByteBudget || lastUse >= frame_ - 1) break;
        auto it = entries_.find(key);
        bytes_ -= static_cast<size_t>(it->second.image->width()) * it->second.image->height() * 4;
        entries_.erase(it);
    }
}

}  // namespace engine::render
