/*
 * Wraps SDL textures as offscreen images: one kind is drawn into through the renderer, the other
 * is filled from CPU memory. Both get their texture from one helper, whose handle is never null
 * even if SDL fails, so drawing, reading back and updating test the inner SDL texture first. A
 * target remembers what was bound before it, so nested targets must be unbound in reverse order of
 * binding.
 */
#include "engine/render/render_target.h"

#include <algorithm>

#include "engine/render/render_context.h"

namespace engine::render {

namespace {
TextureHandle MakeTexture(SDL_Renderer* renderer, Uint32 format, int access, int width,
                          int height) {
    // SDL rejects empty textures, so a 0 x 20 request becomes 1 x 20.
    width = std::max(width, 1);
    height = std::max(height, 1);
    TexturePtr tex(SDL_CreateTexture(renderer, format, access, width, height));
    if (!tex) return std::make_shared<const Texture>(renderer, nullptr, width, height, true);
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    return std::make_shared<const Texture>(renderer, std::move(tex), width, height);
}
}  // namespace

RenderTarget::RenderTarget(SDL_Renderer* renderer, int width, int height) : renderer_(renderer) {
    texture_ =
        MakeTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    Clear();
}

RenderTarget::~RenderTarget() {
    if (bound_) Unbind();
}

void RenderTarget::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    const bool wasBound = bound_;
    // Unbinding first hands the renderer back to the earlier target before the texture is
    // replaced; the later Bind records that target again.
    if (wasBound) Unbind();
    texture_ =
        MakeTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    Clear();
    if (wasBound) Bind();
}

void RenderTarget::Bind() {
    // A second Bind must not reach the next line, or previous_ would become this target's own
    // texture and Unbind could not restore the earlier one.
    if (bound_) return;
    previous_ = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture_->sdl());
    bound_ = true;
}

void RenderTarget::Unbind() {
    if (!bound_) return;
    SDL_SetRenderTarget(renderer_, previous_);
    previous_ = nullptr;
    bound_ = false;
}

void RenderTarget::Clear(Color c) {
    const bool wasBound = bound_;
    Bind();
    const SDL_Color k = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_RenderClear(renderer_);
    // Unbinds only if this call did the binding, so clearing inside a Scope leaves the target
    // bound.
    if (!wasBound) Unbind();
}

void RenderTarget::DrawTo(RenderContext& ctx, const RectF* dst, SDL_BlendMode blend, Color tint) {
    if (!texture_->sdl()) return;
    const RectF whole{0, 0, static_cast<float>(ctx.screenWidth()),
                      static_cast<float>(ctx.screenHeight())};
    SDL_SetTextureBlendMode(texture_->sdl(), blend);
    ctx.DrawTexture(*texture_, dst ? *dst : whole, 0, {0.5f, 0.5f}, tint);
    SDL_SetTextureBlendMode(texture_->sdl(), SDL_BLENDMODE_BLEND);
}

bool RenderTarget::ReadPixels(std::vector<uint32_t>& rgba) {
    if (!texture_->sdl()) return false;
    // Widened before multiplying so that large sizes do not overflow int.
    rgba.resize(static_cast<size_t>(width()) * height());
    const bool wasBound = bound_;
    Bind();
    // SDL reads from the current target, hence the Bind. Rows are tightly packed: a width of 100
    // gives a pitch of 400 bytes.
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                         width() * 4) == 0;
    if (!wasBound) Unbind();
    return ok;
}

StreamingTexture::StreamingTexture(SDL_Renderer* renderer, int width, int height) {
    texture_ =
        MakeTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
}

void StreamingTexture::Update(const uint32_t* rgba, int pitchBytes) {
    if (texture_->sdl() && rgba) SDL_UpdateTexture(texture_->sdl(), nullptr, rgba, pitchBytes);
}

void StreamingTexture::SetSmooth(bool on) {
    if (texture_->sdl())
        SDL_SetTextureScaleMode(texture_->sdl(), on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine::render
