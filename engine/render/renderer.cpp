#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/drawable.h"
#include "engine/render/png_file.h"
#include "engine/render/svg_shelf.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine::render {

namespace {

RenderConfig FromEngine(const EngineConfig& c) {
    RenderConfig r;
    r.headless = c.headless;
    r.width = c.width;
    r.height = c.height;
    r.rasterThreads = c.rasterThreads < 0 ? RasterWorkers::DefaultThreads() : c.rasterThreads;
    return r;
}

void Gather(const Node& node, std::vector<Drawable*>& out, bool hidden = false) {
    if (!hidden && !node.activeInHierarchy()) return;
    for (const auto& c : node.components())
        if (c->enabled())
            if (auto* d = dynamic_cast<Drawable*>(c.get())) out.push_back(d);
    for (const auto& child : node.children()) Gather(*child, out, hidden);
}

}  // namespace

Renderer::Renderer(Engine& engine) : Renderer(FromEngine(engine.config()), engine.log()) {
    startup_ = &engine.startup();
}

Renderer::Renderer(RenderConfig config, Log& log)
    : config_(std::move(config)), log_(log), libraries_(!config_.headless) {
    config_.width = std::max(config_.width, 1);
    config_.height = std::max(config_.height, 1);
    if (!libraries_.fontsReady()) log_.Warning(std::string("render: SDL_ttf: ") + TTF_GetError());
    // The art's files are read while the window and its renderer are made (a good part of
    // start-up), ready when the scene first asks for them. Headless makes no window to wait
    // for, and mostly draws nothing: its art is read when asked.
    if (config_.rasterThreads > 0 && !config_.headless)
        shelf_ = std::make_unique<SvgShelf>(
            (config_.assetRoot.empty() ? TextureCache::DefaultAssetRoot() : config_.assetRoot) +
            "/art");

    if (config_.headless) {
        // The frame lives in a render target (see CreateFrame); the surface only anchors the
        // software renderer, so no display or video driver is involved, and nothing is drawn
        // on it: one pixel is enough.
        headlessSurface_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!headlessSurface_)
            throw std::runtime_error(std::string("render: no headless surface: ") + SDL_GetError());
        renderer_.reset(SDL_CreateSoftwareRenderer(headlessSurface_.get()));
        if (!renderer_)
            throw std::runtime_error(std::string("render: no software renderer: ") +
                                     SDL_GetError());
        software_ = true;
    } else {
        if (!libraries_.videoReady())
            throw std::runtime_error(std::string("render: no video (is there a display?): ") +
                                     SDL_GetError());
        window_ = config_.window;
        if (!window_ && config_.windowAside && WindowsMadeAside()) {
            // Made on a thread of its own while the scene is built and its art is made; taken
            // (waited for) by the first call that needs it, normally the first frame's draw.
            aside_.emplace(
                WindowMaker::Def{config_.title, config_.width, config_.height, config_.vsync});
        } else if (!window_) {
            std::string error;
            ownedWindow_ = OpenWindow(config_.title, config_.width, config_.height, error);
            if (!ownedWindow_) throw std::runtime_error(error);
            window_ = ownedWindow_.get();
        }
    }

    camera_.SetScreenSize(config_.width, config_.height);
    textures_ = std::make_unique<TextureCache>([this] { return sdl(); }, log_, config_.assetRoot,
                                               config_.rasterThreads, shelf_.get());
    fonts_ = std::make_unique<FontCache>(log_);
    texts_ = std::make_unique<TextCache>([this] { return sdl(); }, *fonts_);
    if (software_) MakeSoftwareCaches();
    CreateFrame();
}

SDL_Renderer* Renderer::sdl() {
    TakeWindowMadeAside();
    if (!renderer_ && window_) {
        std::string note;
        renderer_ = CreateWindowRenderer(window_, config_.vsync, note);
        if (!note.empty()) log_.Info(note);
        AdoptRenderer();
    }
    return renderer_.get();
}

SDL_Window* Renderer::window() {
    TakeWindowMadeAside();
    return window_;
}

void Renderer::TakeWindowMadeAside() {
    if (!aside_) return;
    WindowMaker::Made made = aside_->Take();
    aside_.reset();
    if (!made.note.empty()) log_.Info(made.note);
    if (!made.renderer) throw std::runtime_error(made.error);
    ownedWindow_ = std::move(made.window);
    window_ = ownedWindow_.get();
    renderer_ = std::move(made.renderer);
    AdoptRenderer();
}

void Renderer::AdoptRenderer() {
    // Nothing can be drawn without one; the software renderer only fails without memory.
    if (!renderer_)
        throw std::runtime_error(std::string("render: no renderer for the window: ") +
                                 SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log_.Info(std::string("render: drawing with SDL's ") + info.name + " renderer");
    }
    if (software_) MakeSoftwareCaches();
}

void Renderer::MakeSoftwareCaches() {
    rotations_ = std::make_unique<RotationCache>(renderer_.get());
    reuse_ = std::make_unique<FrameReuse>(renderer_.get());
    slices_ = std::make_unique<SliceCache>(renderer_.get());
    fades_ = std::make_unique<FadeCopies>(renderer_.get());
    groups_ = std::make_unique<TurnedGroups>(renderer_.get(), *rotations_);
}

Renderer::~Renderer() {
    aside_.reset();  // waits for a window still in the making, and lets it go
    // Textures before their renderer, the renderer before its window or surface.
    layerImage_.reset();
    groups_.reset();
    reuse_.reset();
    slices_.reset();
    fades_.reset();
    frame_.reset();
    rotations_.reset();
    texts_.reset();
    textures_.reset();
    Texture::ReleaseAllOf(renderer_.get());  // handles still held elsewhere go empty
    renderer_.reset();
}

void Renderer::CreateFrame() {
    // Every frame is drawn offscreen first, so a screenshot reads the last frame and a resize
    // keeps the renderer (and every texture made with it). The target is made by the first
    // draw: a headless run that never asks for pixels never fills a screen's worth of memory.
    if (frame_) frame_->Resize(config_.width, config_.height);
    if (reuse_) reuse_->Forget();
    hasFrame_ = false;
}

void Renderer::Resize(int width, int height) {
    TakeWindowMadeAside();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww != width || wh != height) SDL_SetWindowSize(window_, width, height);
    }
    config_.width = width;
    config_.height = height;
    camera_.SetScreenSize(width, height);
    CreateFrame();
}

int Renderer::AddOverlay(OverlayDrawer drawer, int order) {
    const int id = nextOverlayId_++;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, Overlay{id, order, std::move(drawer)});
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::SetLayerEffect(int sortingLayer, LayerEffect effect) {
    if (effect)
        layerEffects_[sortingLayer] = std::move(effect);
    else
        layerEffects_.erase(sortingLayer);
}

void Renderer::CollectDrawables(Scene& scene) {
    std::vector<Drawable*> found;
    Gather(scene.root(), found);
    items_.clear();
    items_.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        items_.push_back({found[i], found[i]->sortingLayer(), found[i]->sortingOrder(), i});
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sceneIndex < b.sceneIndex;
    });
}

void Renderer::AskArt(const Node& root, bool hidden, ArtAsks& out) {
    std::vector<Drawable*> found;
    Gather(root, found, hidden);
    for (Drawable* d : found) d->AskArt(camera_, *textures_, out);
}

void Renderer::PrepareFades(const ArtAsks& asks) {
    // Given up on after a while: a raster still not made is not coming.
    constexpr int kFramesToWait = 600;
    for (const ArtAsk& a : asks) fadeAsks_.push_back({a, kFramesToWait});
    // Not on the frame that asks (a level being set up), which has enough to do.
    skipFadeFrame_ = true;
}

void Renderer::MakeFadeCopies() {
    // The art's raster is kept as long as a prewarm holds it; so is its copy.
    constexpr long kHoldFrames = TextureCache::kPrewarmHoldFrames;
    for (size_t i = 0; i < fadeAsks_.size();) {
        FadeAsk& f = fadeAsks_[i];
        const TextureHandle tex = --f.framesLeft > 0 ? textures_->Made(f.art) : nullptr;
        if (f.framesLeft > 0 && !tex) {
            ++i;
            continue;
        }
        const int before = fades_->made();
        if (tex) fades_->Prepare(*tex, kHoldFrames);
        fadeAsks_.erase(fadeAsks_.begin() + static_cast<long>(i));
        if (fades_->made() != before) return;  // one a frame
    }
}

void Renderer::DrawFrame(Scene& scene) {
    SDL_Renderer* r = sdl();
    if (!frame_) frame_ = std::make_unique<RenderTarget>(r, config_.width, config_.height);
    RenderTarget::Scope onFrame(*frame_);
    SDL_RenderSetClipRect(r, nullptr);
    // Layer effects draw into images of their own as they go, so those frames are drawn whole.
    FrameReuse* reuse = layerEffects_.empty() && reuseOn_ ? reuse_.get() : nullptr;
    if (reuse) {
        reuse->Begin(*frame_, config_.clearColor);
    } else {
        if (reuse_) reuse_->Forget();
        const SDL_Color bg = ToSdl(config_.clearColor);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r);
    }

    CollectDrawables(scene);
    RenderContext ctx(r, camera_, *textures_, *texts_, rotations_.get(), reuse, slices_.get(),
                      fades_.get(), groups_.get());
    size_t i = 0;
    while (i < items_.size()) {
        const int layer = items_[i].layer;
        size_t end = i;
        while (end < items_.size() && items_[end].layer == layer) ++end;
        auto effect = layerEffects_.find(layer);
        if (effect == layerEffects_.end()) {
            for (; i < end; ++i) items_[i].drawable->Draw(ctx);
            continue;
        }
        ctx.Flush();  // what was drawn before goes to the frame
        if (!layerImage_) layerImage_ = std::make_unique<RenderTarget>(r, width(), height());
        layerImage_->Resize(width(), height());
        {
            RenderTarget::Scope onLayer(*layerImage_);
            layerImage_->Clear();
            for (; i < end; ++i) items_[i].drawable->Draw(ctx);
            ctx.Flush();
        }
        LayerEffect run = effect->second;  // the effect may replace itself
        run(ctx, *layerImage_);
    }
    drawnLastFrame_ = static_cast<int>(items_.size());

    // A drawer may add or remove overlays while drawing; run the list as it was.
    const std::vector<Overlay> overlays = overlays_;
    for (const Overlay& o : overlays) o.drawer(ctx);
    ctx.Flush();
    if (reuse) reuse->End(ctx);
    SDL_RenderSetClipRect(r, nullptr);
    hasFrame_ = true;
}

void Renderer::Draw(Scene& scene) {
    const bool first = !drawnOnce_;
    if (first && startup_) {
        sdl();
        startup_->Mark("renderer");
    }
    DrawFrame(scene);
    if (first && startup_)
        startup_->Mark("draw (" + std::to_string(std::lround(textures_->rasterWaitMs())) +
                       " waiting for art)");
    if (window_) {
        SDL_Renderer* r = sdl();
        // The frame is copied over the whole window without blending: clearing first would only
        // cost the software renderer a window-sized fill (a GPU may like to start from a clear).
        if (!software_) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        SDL_SetTextureBlendMode(frame_->texture()->sdl(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, frame_->texture()->sdl(), nullptr, nullptr);
        SDL_SetTextureBlendMode(frame_->texture()->sdl(), SDL_BLENDMODE_BLEND);
        SDL_RenderPresent(r);
    }
    if (first && startup_) startup_->Mark("present");
    drawnOnce_ = true;
    texts_->EndFrame();
    textures_->EndFrame();
    if (rotations_) rotations_->EndFrame();
    if (slices_) slices_->EndFrame();
    if (!fades_) fadeAsks_.clear();  // drawn without copies
    if (fades_) {
        if (!fadeAsks_.empty() && !std::exchange(skipFadeFrame_, false)) MakeFadeCopies();
        fades_->EndFrame();
    }
    if (groups_) groups_->EndFrame();
}

SurfacePtr Renderer::CaptureFrame() {
    if (!hasFrame_ || !frame_ || !frame_->texture()->sdl()) return nullptr;
    SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    RenderTarget::Scope onFrame(*frame_);
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                             out->pitch) != 0) {
        log_.Warning(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    return out;
}

bool Renderer::Screenshot(const std::string& path) {
    SurfacePtr frame = CaptureFrame();
    if (!frame) {
        log_.Warning("render: no screenshot " + path + ": no frame drawn yet");
        return false;
    }
    std::string error;
    if (!SavePngFile(frame.get(), path, error)) {
        log_.Warning("render: screenshot " + path + " not written: " + error);
        return false;
    }
    return true;
}

}  // namespace engine::render
