/*
 * Supplies turned copies of still art, either kept or made on the spot. Find keys a copy by
 * texture, size, angle, centre and flip, and makes it only when the same turn is asked for in a
 * later frame than the first. DrawTurnedNow turns the pixels into a reused scratch texture at each
 * call. Both take source pixels from PixelsOf, which reads a texture back once and keeps the
 * result by serial. Ages are measured against frame_, which advances only in EndFrame, so without
 * that call Find would never make a copy.
 */
#include "engine/render/rotation_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/kept_copies.h"
#include "engine/render/plain_copy_scope.h"
#include "engine/render/turn_pixels.h"

namespace engine::render {

RotationCache::Turned RotationCache::Find(const Texture& tex, int w, int h, double clockwiseDeg,
                                          SDL_FPoint centre, SDL_RendererFlip flip) {
    if (!tex.fixedPixels() || !tex.sdl() || w <= 0 || h <= 0) return {};
    // Angles 44.96 and 45.04 both round to 450 and share a copy. The sign survives fmod, so -90
    // and 270 are kept as separate entries.
    const int tenths = static_cast<int>(std::lround(std::fmod(clockwiseDeg, 360.0) * 10));
    // The centre is keyed in quarter pixels: 10.0 and 10.1 both give 40 and share whichever copy
    // is made first.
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
    // Repeated draws within the first frame do not count as a second sighting. Room may erase
    // entries, but e has just been marked as used in this frame, so it is not idle, and erasing
    // others from a std::map leaves the reference valid.
    if (!e.image && e.firstSeen < frame_ &&
        Room(TurnedBounds(w, h, tenths / 10.0, centre.x, centre.y))) {
        e.image = Make(tex, w, h, tenths / 10.0, centre, flip, e.dx, e.dy);
        if (e.image) bytes_ += KeptBytes(e.image);
    }
    if (!e.image) return {};
    return {e.image.get(), e.dx, e.dy};
}

bool RotationCache::Room(const TurnedBox& box) {
    // Four bytes per ARGB pixel: a 200 by 100 box needs 80,000.
    const size_t need = static_cast<size_t>(box.width) * box.height * 4;
    if (bytes_ + need <= kByteBudget) return true;
    // Copies not drawn lately make way; those in use stay, and a turn that does not fit is
    // drawn directly: swapping copies of a large swaying image in and out of a full cache
    // costs more than turning it.
    std::vector<std::pair<long, Key>> idle;
    // At frame 100 a copy counts as idle if last drawn in frame 69 or earlier. Entries without an
    // image hold no bytes, so dropping them would gain nothing.
    for (const auto& [key, e] : entries_)
        if (e.image && e.lastUse < frame_ - kSightingFrames) idle.push_back({e.lastUse, key});
    // The last use comes first in the pair, so the copies unused for longest go first.
    std::sort(idle.begin(), idle.end());
    for (const auto& [lastUse, key] : idle) {
        if (bytes_ + need <= kByteBudget) break;
        auto it = entries_.find(key);
        bytes_ -= KeptBytes(it->second.image);
        entries_.erase(it);
    }
    return bytes_ + need <= kByteBudget;
}

TextureHandle RotationCache::Make(const Texture& tex, int w, int h, double angle, SDL_FPoint c,
                                  SDL_RendererFlip flip, int& dx, int& dy) {
    // The turned rectangle's bounds, with a margin for the smoothing at its edges.
    const TurnedBox box = TurnedBounds(w, h, angle, c.x, c.y);
    dx = box.dx;
    dy = box.dy;
    const int bw = box.width, bh = box.height;

    // Turned here, as the draws before the copy are: several times faster than the renderer's
    // turn, and the copy shows the very pixels they did, so nothing shifts when it comes in.
    if (TurnsHere(tex, w, h)) {
        const Pixels* src = PixelsOf(tex);
        TexturePtr image(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, bw, bh));
        void* pixels = nullptr;
        int pitch = 0;
        // A failure of any step here falls through to the renderer's own turn below.
        if (src && image && SDL_LockTexture(image.get(), nullptr, &pixels, &pitch) == 0) {
            // The pitch comes in bytes and is passed on in pixels. The last two arguments are
            // texture pixels per drawn pixel: art 100 wide drawn 50 wide gives 2.
            TurnPixels({src->argb.data(), tex.width(), tex.height(), tex.width()}, angle, c.x, c.y,
                       (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, box,
                       static_cast<uint32_t*>(pixels), pitch / 4,
                       static_cast<double>(tex.width()) / w, static_cast<double>(tex.height()) / h);
            SDL_UnlockTexture(image.get());
            SDL_SetTextureBlendMode(image.get(), SDL_BLENDMODE_BLEND);
            ++made_;
            return std::make_shared<const Texture>(renderer_, std::move(image), bw, bh);
        }
    }

    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh));
    if (!target) return nullptr;
    {
        const PlainCopyScope plain(renderer_, tex.sdl(), target.get());
        // Shifted so that the turned box starts at the target's own corner: with dx = -12 the
        // unturned rectangle is drawn at x = 12.
        const SDL_FRect d{static_cast<float>(-dx), static_cast<float>(-dy), static_cast<float>(w),
                          static_cast<float>(h)};
        const SDL_FPoint centre{c.x, c.y};
        SDL_RenderCopyExF(renderer_, tex.sdl(), nullptr, &d, angle, &centre, flip);
    }

    // Blending lets what lies behind show through the corners of the box that the turned art does
    // not cover.
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(target), bw, bh);
}

// Art 100 wide passes when drawn 50 to 200 wide. A drawn size of 0 fails for art that has a size,
// which keeps the later divisions by w and h from dividing by zero.
bool RotationCache::TurnsHere(const Texture& tex, int w, int h) {
    // Stretched within a factor of two (art scaling in or out) too: one mix of four pixels is
    // as smooth as the renderer's stretch followed by its turn.
    const auto near = [](int drawn, int own) { return drawn * 2 >= own && drawn <= own * 2; };
    return tex.fixedPixels() && tex.sdl() && near(w, tex.width()) && near(h, tex.height());
}

// The result points into pixels_. It stays valid while other images are added, but not past the
// clearing below or the ageing in EndFrame, so use it at once.
const RotationCache::Pixels* RotationCache::PixelsOf(const Texture& tex) {
    auto it = pixels_.find(tex.serial());
    if (it != pixels_.end()) {
        it->second.lastUse = frame_;
        return &it->second;
    }
    // Read back once: the image copied unblended into a target of its size.
    TexturePtr target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, tex.width(), tex.height()));
    if (!target) return nullptr;
    Pixels px;
    // Rows are packed without padding, so the read below uses a pitch of width * 4 and TurnPixels
    // a stride of the plain width.
    px.argb.resize(static_cast<size_t>(tex.width()) * tex.height());
    bool ok = false;
    {
        const PlainCopyScope plain(renderer_, tex.sdl(), target.get(), false);
        SDL_RenderCopy(renderer_, tex.sdl(), nullptr, nullptr);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.argb.data(),
                                  tex.width() * 4) == 0;
    }
    if (!ok) return nullptr;
    px.lastUse = frame_;
    // Over budget, all kept pixels go at once rather than the oldest first; images still being
    // turned are read back again at their next use.
    if (pixelBytes_ + px.argb.size() * 4 > kPixelBudget) {
        pixels_.clear();
        pixelBytes_ = 0;
    }
    pixelBytes_ += px.argb.size() * 4;
    return &pixels_.emplace(tex.serial(), std::move(px)).first->second;
}

bool RotationCache::DrawTurnedNow(const Texture& tex, SDL_FRect dst, double clockwiseDeg,
                                  SDL_FPoint centre, SDL_RendererFlip flip, SDL_Color tint,
                                  const SDL_Rect* clip) {
    // The renderer draws at whole pixels, cutting toward zero.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (!TurnsHere(tex, w, h)) return false;
    // Asked before PixelsOf adds the entry: only a fresh read switches targets, and the clip must
    // then be set again even if the read failed.
    const bool known = pixels_.count(tex.serial()) != 0;
    const Pixels* src = PixelsOf(tex);
    if (!known) SDL_RenderSetClipRect(renderer_, clip);
    if (!src) return false;
    const TurnedBox box = TurnedBounds(w, h, clockwiseDeg, centre.x, centre.y);
    // Each side only grows, so tall and wide turns can alternate without a new texture each time:
    // 50 by 200 followed by 200 by 50 ends at 200 by 200.
    if (!scratch_ || scratchW_ < box.width || scratchH_ < box.height) {
        scratchW_ = std::max(scratchW_, box.width);
        scratchH_ = std::max(scratchH_, box.height);
        scratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_));
        if (!scratch_) {
            // Forgets the size that failed, so that the next, perhaps smaller, turn does not ask
            // for it again through std::max.
            scratchW_ = scratchH_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(scratch_.get(), SDL_BLENDMODE_BLEND);
    }
    // Only this part is written and copied; the rest of the scratch may hold pixels of earlier,
    // larger turns.
    const SDL_Rect part{0, 0, box.width, box.height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch_.get(), &part, &pixels, &pitch) != 0) return false;
    TurnPixels({src->argb.data(), tex.width(), tex.height(), tex.width()}, clockwiseDeg, centre.x,
               centre.y, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, box,
               static_cast<uint32_t*>(pixels), pitch / 4, static_cast<double>(tex.width()) / w,
               static_cast<double>(tex.height()) / h);
    SDL_UnlockTexture(scratch_.get());
    // The scratch is shared by all draws, so the tint is set each time, or the previous draw's
    // would remain.
    SDL_SetTextureColorMod(scratch_.get(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(scratch_.get(), tint.a);
    const SDL_Rect to{static_cast<int>(dst.x) + box.dx, static_cast<int>(dst.y) + box.dy, box.width,
                      box.height};
    SDL_RenderCopy(renderer_, scratch_.get(), &part, &to);
    return true;
}

void RotationCache::EndFrame() {
    ++frame_;
    for (auto it = pixels_.begin(); it != pixels_.end();) {
        if (frame_ - it->second.lastUse > kIdleFrames) {
            // Subtracted before the erase, while the size can still be read.
            pixelBytes_ -= it->second.argb.size() * 4;
            it = pixels_.erase(it);
        } else {
            ++it;
        }
    }
    // Turns not seen again soon go; made copies when idle or over budget.
    DropStaleCopies(entries_, frame_, kIdleFrames, kSightingFrames, bytes_, kByteBudget);
}

}  // namespace engine::render
