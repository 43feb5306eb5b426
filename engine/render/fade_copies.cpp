/*
 * Keeps textures without alpha in one map, made on first request: copies of art under their
 * serial, and solid tiles under their colour. Find and FillTile stamp an entry with the current
 * frame, and the caller draws it with the wanted alpha. EndFrame advances the frame count that
 * those stamps are measured against, so it has to run once per drawn frame.
 */
#include "engine/render/fade_copies.h"

#include <algorithm>

#include "engine/render/kept_copies.h"
#include "engine/render/plain_copy_scope.h"

namespace engine::render {

bool FadeCopies::Serves(const Texture& tex, int w, int h, SDL_Color tint) {
    return tex.opaque() && tex.fixedPixels() && tex.sdl() && tint.a < 255 && tint.r == 255 &&
           tint.g == 255 && tint.b == 255 && w == tex.width() && h == tex.height() &&
           tex.width() * tex.height() >= kLeastArea;
}

// The entry owns the image, so the pointer is for use before EndFrame, which may drop it. A failed
// make leaves the entry empty and is tried again on the next call.
const Texture* FadeCopies::Find(const Texture& tex) {
    Entry& e = entries_[tex.serial()];
    e.lastUse = frame_;
    if (!e.image) {
        e.image = Make(tex);
        bytes_ += KeptBytes(e.image);
    }
    return e.image.get();
}

bool FadeCopies::Prepare(const Texture& tex, long holdFrames) {
    // Passing the art's own size and alpha 0 meets the size and tint tests, leaving only those
    // about the art itself.
    if (!Serves(tex, tex.width(), tex.height(), {255, 255, 255, 0})) return false;
    if (!Find(tex)) return false;
    Entry& e = entries_[tex.serial()];
    // A stamp in the future delays the ageing: at frame 100, holdFrames 300 gives 400.
    e.lastUse = std::max(e.lastUse, frame_ + holdFrames);
    return true;
}

TextureHandle FadeCopies::Make(const Texture& tex) {
    TexturePtr target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        tex.width(), tex.height()));
    if (!target) return nullptr;
    {
        const PlainCopyScope plain(renderer_, tex.sdl(), target.get(), false);
        SDL_RenderCopy(renderer_, tex.sdl(), nullptr, nullptr);
    }
    // The copy has no alpha of its own, so how far it shows is set by the alpha modulation at draw
    // time.
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(target), tex.width(), tex.height(),
                                           false, true, true);
}

namespace {

// The renderer cuts a fill's corner and size toward zero.
SDL_Rect FillPixels(const SDL_FRect& rect) {
    return {static_cast<int>(rect.x), static_cast<int>(rect.y),
            std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
}

}  // namespace

const Texture* FadeCopies::FillTile(const SDL_FRect& rect, SDL_Color color) {
    const SDL_Rect px = FillPixels(rect);
    // Alpha 0 shows nothing and 255 needs no blending, so neither gains from a tile.
    if (color.a == 0 || color.a == 255 || px.w * px.h < kLeastArea) return nullptr;
    // Colours are kept beside texture serials (which count up from 1) in the top bit's half.
    const uint64_t key =
        (uint64_t{1} << 63) | (uint64_t{color.r} << 16) | (uint64_t{color.g} << 8) | color.b;
    // Alpha is not in the key, so a fade uses one tile for all its steps.
    Entry& e = entries_[key];
    e.lastUse = frame_;
    if (!e.image) {
        TexturePtr tile(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_TARGET, kTileSide, kTileSide));
        if (!tile) return nullptr;
        // The previous target is put back after the clear; otherwise later draws would land in the
        // tile.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, tile.get());
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_SetTextureBlendMode(tile.get(), SDL_BLENDMODE_BLEND);
        e.image = std::make_shared<const Texture>(renderer_, std::move(tile), kTileSide, kTileSide,
                                                  false, true, true);
        bytes_ += KeptBytes(e.image);
        ++made_;
    }
    return e.image.get();
}

void FadeCopies::DrawTiles(SDL_Renderer* renderer, const Texture& tile, const SDL_FRect& rect,
                           Uint8 alpha) {
    const SDL_Rect px = FillPixels(rect);
    // Set on each call, because fills of the same colour share the tile at different alphas.
    SDL_SetTextureAlphaMod(tile.sdl(), alpha);
    for (int y = px.y; y < px.y + px.h; y += tile.height())
        for (int x = px.x; x < px.x + px.w; x += tile.width()) {
            // The last column and row are cut to the rectangle: a width of 600 takes 256, 256 and
            // 88. Tiles must not overlap, since pixels blended twice would show as seams.
            const SDL_Rect src{0, 0, std::min(tile.width(), px.x + px.w - x),
                               std::min(tile.height(), px.y + px.h - y)};
            const SDL_Rect dst{x, y, src.w, src.h};
            SDL_RenderCopy(renderer, tile.sdl(), &src, &dst);
        }
}

void FadeCopies::EndFrame() {
    ++frame_;
    DropStaleCopies(entries_, frame_, kIdleFrames, kIdleFrames, bytes_, kByteBudget);
}

}  // namespace engine::render
