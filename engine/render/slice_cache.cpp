#include "engine/render/slice_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render/plain_copy_scope.h"

namespace engine::render {

namespace {

size_t BytesOf(const TextureHandle& t) {
    return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0;
}

}  // namespace

const TextureHandle* SliceCache::Find(const Texture& tex, const Layout& layout) {
    const int w = layout.dstX[3] - layout.dstX[0], h = layout.dstY[3] - layout.dstY[0];
    if (!tex.fixedPixels() || !tex.sdl() || w <= 0 || h <= 0) return nullptr;
    auto [it, fresh] = entries_.try_emplace(Key{tex.serial(), layout});
    Entry& e = it->second;
    if (fresh) e.firstSeen = frame_;
    e.lastUse = frame_;
    if (!e.image && e.firstSeen < frame_) {
        e.image = Make(tex, layout);
        bytes_ += BytesOf(e.image);
    }
    return e.image ? &e.image : nullptr;
}

TextureHandle SliceCache::Make(const Texture& tex, const Layout& layout) {
    const int w = layout.dstX[3] - layout.dstX[0], h = layout.dstY[3] - layout.dstY[0];
    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) return nullptr;
    SDL_Texture* t = tex.sdl();
    {
        const PlainCopyScope plain(renderer_, t, target.get());
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!layout.fillCenter && row == 1 && col == 1) continue;
                const SDL_Rect s{layout.srcX[col], layout.srcY[row],
                                 layout.srcX[col + 1] - layout.srcX[col],
                                 layout.srcY[row + 1] - layout.srcY[row]};
                const SDL_Rect d{layout.dstX[col] - layout.dstX[0],
                                 layout.dstY[row] - layout.dstY[0],
                                 layout.dstX[col + 1] - layout.dstX[col],
                                 layout.dstY[row + 1] - layout.dstY[row]};
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopy(renderer_, t, &s, &d);
            }
    }
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(target), w, h, false, false, true);
}

void SliceCache::EndFrame() {
    ++frame_;
    // Layouts not seen again soon go; made images when idle or over budget.
    std::vector<std::pair<long, Key>> made;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        if (frame_ - e.lastUse > (e.image ? kIdleFrames : 2)) {
            bytes_ -= BytesOf(e.image);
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
        bytes_ -= BytesOf(it->second.image);
        entries_.erase(it);
    }
}

}  // namespace engine::render
