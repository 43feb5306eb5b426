/*
 * Composes a nine-slice layout into a single image once the same texture and layout are asked for
 * in a later frame than the first. Until then Find returns null and the caller draws the slices
 * itself. Find stamps each use with frame_, and EndFrame advances that count and drops stale
 * entries.
 */
#include "engine/render/slice_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render/kept_copies.h"
#include "engine/render/plain_copy_scope.h"

namespace engine::render {

const TextureHandle* SliceCache::Find(const Texture& tex, const Layout& layout) {
    const int w = layout.dstX[3] - layout.dstX[0], h = layout.dstY[3] - layout.dstY[0];
    if (!tex.fixedPixels() || !tex.sdl() || w <= 0 || h <= 0) return nullptr;
    auto [it, fresh] = entries_.try_emplace(Key{tex.serial(), layout});
    Entry& e = it->second;
    if (fresh) e.firstSeen = frame_;
    e.lastUse = frame_;
    if (!e.image && e.firstSeen < frame_) {
        e.image = Make(tex, layout);
        bytes_ += KeptBytes(e.image);
    }
    // Points into the map entry, so it must not be held past EndFrame, which may drop the entry.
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
                // Cuts are taken relative to the first one, as the image holds just the box: dstX
                // of 5, 15, 85, 95 gives columns starting at 0, 10 and 80 in an image 90 wide.
                const SDL_Rect d{layout.dstX[col] - layout.dstX[0],
                                 layout.dstY[row] - layout.dstY[0],
                                 layout.dstX[col + 1] - layout.dstX[col],
                                 layout.dstY[row + 1] - layout.dstY[row]};
                // A border of 0 leaves a row or column with no extent, which is skipped.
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
    DropStaleCopies(entries_, frame_, kIdleFrames, 2, bytes_, kByteBudget);
}

}  // namespace engine::render
