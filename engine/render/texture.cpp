#include "engine/render/texture.h"

#include <unordered_map>
#include <unordered_set>

namespace engine::render {

namespace {
// SDL frees a renderer's textures with it, so live wrappers are tracked per renderer (SDL's
// handles are process-wide; so is this list of them).
std::unordered_map<SDL_Renderer*, std::unordered_set<Texture*>>& Live() {
    static std::unordered_map<SDL_Renderer*, std::unordered_set<Texture*>> live;
    return live;
}

uint64_t NextSerial() {
    static uint64_t made = 0;  // main thread only, like every SDL render call
    return ++made;
}
}  // namespace

Texture::Texture(SDL_Renderer* owner, TexturePtr texture, int width, int height, bool placeholder,
                 bool opaque, bool fixedPixels)
    : owner_(owner),
      texture_(std::move(texture)),
      width_(width),
      height_(height),
      placeholder_(placeholder),
      opaque_(opaque),
      fixedPixels_(fixedPixels) {
    serial_ = NextSerial();
    if (owner_ && texture_) Live()[owner_].insert(this);
}

void Texture::Rewritten() {
    serial_ = NextSerial();
}

Texture::~Texture() {
    if (!owner_ || !texture_) return;
    auto it = Live().find(owner_);
    if (it == Live().end()) return;
    it->second.erase(this);
    if (it->second.empty()) Live().erase(it);
}

void Texture::ReleaseAllOf(SDL_Renderer* owner) {
    auto it = Live().find(owner);
    if (it == Live().end()) return;
    for (Texture* t : it->second) t->texture_.reset();
    Live().erase(it);
}

}  // namespace engine::render
