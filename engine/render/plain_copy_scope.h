#pragma once
#include <SDL.h>

namespace engine::render {

/// Draws a texture's own pixels into a target of ours: while it lives `target` is bound
/// (cleared to transparent unless told not to) and `source` draws untinted and unblended; the
/// source's tint and blending and the renderer's previous target come back when it ends. For
/// the caches that keep copies: the tint and blending belong to the copy's draw, not to it.
class PlainCopyScope {
public:
    PlainCopyScope(SDL_Renderer* renderer, SDL_Texture* source, SDL_Texture* target,
                   bool clear = true)
        : renderer_(renderer), source_(source), previous_(SDL_GetRenderTarget(renderer)) {
        SDL_GetTextureColorMod(source_, &r_, &g_, &b_);
        SDL_GetTextureAlphaMod(source_, &a_);
        SDL_GetTextureBlendMode(source_, &blend_);
        SDL_SetRenderTarget(renderer_, target);
        if (clear) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
        SDL_SetTextureColorMod(source_, 255, 255, 255);
        SDL_SetTextureAlphaMod(source_, 255);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    }
    ~PlainCopyScope() {
        SDL_SetRenderTarget(renderer_, previous_);
        SDL_SetTextureColorMod(source_, r_, g_, b_);
        SDL_SetTextureAlphaMod(source_, a_);
        SDL_SetTextureBlendMode(source_, blend_);
    }
    PlainCopyScope(const PlainCopyScope&) = delete;
    PlainCopyScope& operator=(const PlainCopyScope&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* source_;
    SDL_Texture* previous_;
    Uint8 r_ = 255, g_ = 255, b_ = 255, a_ = 255;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
};

}  // namespace engine::render
