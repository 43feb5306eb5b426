/*
 * Creates a streaming SDL texture once and hands out its memory between Lock and Unlock, so a
 * caller can fill part of it in place.
 */
#include "game/simulation/liquid/liquid_texture.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/render/sdl_handles.h"

LiquidTexture::LiquidTexture(SDL_Renderer* renderer, int width, int height) {
    // SDL refuses a zero-sized texture, so 0 × 0 becomes 1 × 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    engine::render::TexturePtr tex(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, width, height));
    if (tex) {
        SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeNearest);
    }
    // Read before the move below empties `tex`.
    const bool failed = !tex;
    texture_ = std::make_shared<engine::render::Texture>(renderer, std::move(tex), width, height,
                                                         failed, false, true);
}

uint32_t* LiquidTexture::Lock(int w, int h, int& pitchPixels) {
    SDL_Texture* tex = texture_->sdl();
    if (!tex || w <= 0 || h <= 0) return nullptr;
    // A larger request is cut to the texture without telling the caller, who must stay within
    // width() × height().
    const SDL_Rect rect{0, 0, std::min(w, width()), std::min(h, height())};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, &rect, &pixels, &pitch) != 0) return nullptr;
    // SDL gives the pitch in bytes, four per pixel: 1024 becomes 256.
    pitchPixels = pitch / 4;
    return static_cast<uint32_t*>(pixels);
}

void LiquidTexture::Unlock() {
    if (SDL_Texture* tex = texture_->sdl()) SDL_UnlockTexture(tex);
    texture_->Rewritten();
}
