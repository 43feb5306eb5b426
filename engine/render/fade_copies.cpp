#include "engine/render/fade_copies.h"

#include "engine/render/kept_copies.h"
#include "engine/render/plain_copy_scope.h"

namespace engine::render {

bool FadeCopies::Serves(const Texture& tex, int w, int h, SDL_Color tint) {
    return tex.opaque() && tex.fixedPixels() && tex.sdl() && tint.a < 255 && tint.r == 255 &&
           tint.g == 255 && tint.b == 255 && w == tex.width() && h == tex.height() &&
           tex.width() * tex.height() >= kLeastArea;
}

const Texture* FadeCopies::Find(const Texture& tex) {
    Entry& e = entries_[tex.serial()];
    e.lastUse = frame_;
    if (!e.image) {
        e.image = Make(tex);
        bytes_ += KeptBytes(e.image);
    }
    return e.image.get();
}

TextureHandle FadeCopies::Make(const Texture& tex) {
    TexturePtr target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                        tex.width(), tex.height()));
    if (!target) return nullptr;
    {
        const PlainCopyScope plain(renderer_, tex.sdl(), target.get(), false);
        SDL_RenderCopy(renderer_, tex.sdl(), nullptr, nullptr);
    }
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(target), tex.width(), tex.height(),
                                           false, true, true);
}

void FadeCopies::EndFrame() {
    ++frame_;
    DropStaleCopies(entries_, frame_, kIdleFrames, kIdleFrames, bytes_, kByteBudget);
}

}  // namespace engine::render
