#include "engine/render/texture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/svg_document.h"

namespace engine::render {

namespace {

constexpr int kMaxRasterSide = 4096;  // pixels; beyond most GPUs' texture limit
constexpr int kRastersPerArt = 6;     // the least recently used beyond this are dropped
constexpr int kPlaceholderSide = 64;  // pixels

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int SizeBucket(int pixels) {
    if (pixels <= 1) return 1;
    // Whole-pixel steps of 2^(1/4), about 19% apart: a raster is at most that much larger than
    // asked. The smallest step at or above `pixels`, so a bucket is its own bucket.
    auto step = [](int k) { return static_cast<int>(std::ceil(std::exp2(k / 4.0) - 1e-9)); };
    int k = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels)) * 4.0)) - 1;
    while (step(k) < pixels) ++k;
    return step(k);
}

struct TextureCache::Source {
    enum class Kind { Missing, Svg, Png };
    Kind kind = Kind::Missing;
    std::unique_ptr<SvgDocument> svg;
    TextureHandle png;
    Vec2 native{kPlaceholderSide, kPlaceholderSide};
    struct Raster {
        TextureHandle texture;
        long lastUse = 0;  // frame
    };
    std::map<int, Raster> rasters;                // ladder sizes, by raster width in pixels
    std::map<std::pair<int, int>, Raster> exact;  // by width and height in pixels
    std::vector<std::pair<int, int>> askedLast, askedNow;  // sizes asked, per frame
    long askedFrame = -1;
    bool rasterFailed = false;
};

namespace {

size_t BytesOf(const TextureHandle& t) {
    return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0;
}

bool AllOpaque(const SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log, std::string assetRoot)
    : renderer_(renderer),
      log_(log),
      assetRoot_(assetRoot.empty() ? DefaultAssetRoot() : assetRoot) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::DefaultAssetRoot() {
    if (const char* env = std::getenv("MIXCUP_ASSETS"); env && *env) return env;
    return std::string(MIXCUP_SOURCE_DIR) + "/assets";
}

TextureHandle TextureCache::FromSurface(SDL_Surface* surface, bool placeholder) {
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface));
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), placeholder ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return std::make_shared<const Texture>(renderer_, std::move(tex), surface->w, surface->h,
                                           placeholder, !placeholder && AllOpaque(surface), true);
}

TextureHandle TextureCache::Placeholder() {
    if (!placeholder_) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        if (s) {
            SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
            placeholder_ = FromSurface(s.get(), true);
        }
        if (!placeholder_) placeholder_ = std::make_shared<const Texture>();
    }
    return placeholder_;
}

TextureCache::Source& TextureCache::Find(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return *it->second;

    auto src = std::make_unique<Source>();
    const std::string base = assetRoot_ + "/art/" + name;
    std::vector<std::string> candidates;
    if (EndsWith(name, ".svg") || EndsWith(name, ".png"))
        candidates = {base};
    else
        candidates = {base + ".svg", base + ".png"};

    std::string reason = "no such file";
    std::string tried;
    for (const std::string& path : candidates) {
        tried += (tried.empty() ? "" : " or ") + path;
        if (!std::filesystem::exists(path)) continue;
        if (EndsWith(path, ".svg")) {
            src->svg = SvgDocument::Load(path, &reason);
            if (src->svg) {
                src->kind = Source::Kind::Svg;
                src->native = src->svg->size();
            }
        } else {
            SurfacePtr surface(IMG_Load(path.c_str()));
            if (surface) src->png = FromSurface(surface.get());
            if (src->png) {
                src->kind = Source::Kind::Png;
                src->native = {static_cast<float>(src->png->width()),
                               static_cast<float>(src->png->height())};
            } else {
                reason = IMG_GetError();
            }
        }
        if (src->kind == Source::Kind::Missing) tried = path;  // found but broken: name just it
        break;
    }
    if (src->kind == Source::Kind::Missing)
        log_.Warning("render: art \"" + name + "\" not loaded (" + tried + ": " + reason +
                     "); drawing a magenta placeholder");
    return *sources_.emplace(name, std::move(src)).first->second;
}

bool TextureCache::Has(const std::string& name) {
    return Find(name).kind != Source::Kind::Missing;
}

Vec2 TextureCache::NativeSize(const std::string& name) {
    return Find(name).native;
}

TextureHandle TextureCache::GetNative(const std::string& name) {
    Source& src = Find(name);
    return Get(name, static_cast<int>(std::ceil(src.native.x)),
               static_cast<int>(std::ceil(src.native.y)));
}

TextureHandle TextureCache::Get(const std::string& name, int pixelWidth, int pixelHeight) {
    Source& src = Find(name);
    switch (src.kind) {
        case Source::Kind::Missing:
            return Placeholder();
        case Source::Kind::Png:
            return src.png;
        case Source::Kind::Svg:
            break;
    }
    if (src.rasterFailed) return Placeholder();

    const std::pair<int, int> size{std::clamp(pixelWidth, 1, kMaxRasterSide),
                                   std::clamp(pixelHeight, 1, kMaxRasterSide)};
    if (src.askedFrame != frame_) {
        src.askedLast = src.askedFrame == frame_ - 1 ? std::move(src.askedNow)
                                                     : std::vector<std::pair<int, int>>{};
        src.askedNow.clear();
        src.askedFrame = frame_;
    }
    if (std::find(src.askedNow.begin(), src.askedNow.end(), size) == src.askedNow.end())
        src.askedNow.push_back(size);

    if (auto it = src.exact.find(size); it != src.exact.end()) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    // At rest (asked the frame before too), or the first sight of the art: an exact raster.
    const bool still =
        allStill_ || (src.exact.empty() && src.rasters.empty()) ||
        std::find(src.askedLast.begin(), src.askedLast.end(), size) != src.askedLast.end();
    if (still) {
        TextureHandle tex = Rasterize(name, src, size.first, size.second, true);
        if (tex && !tex->placeholder()) src.exact[size] = {tex, frame_};
        return tex;
    }

    // Cover the asked box at the art's own aspect, then round the width up to a bucket.
    const float scale =
        std::max(std::max(pixelWidth, 1) / src.native.x, std::max(pixelHeight, 1) / src.native.y);
    const float aspect = src.native.y / src.native.x;
    int width = SizeBucket(static_cast<int>(std::ceil(src.native.x * scale - 1e-3f)));
    width = std::min(width, static_cast<int>(kMaxRasterSide / std::max(aspect, 1.0f)));
    width = std::max(width, 1);

    // Reuse a raster already made if it is at most twice the bucket: drawn a little smaller it
    // stays sharp, and a growing scale tween rasterizes a few times, not every frame.
    auto it = src.rasters.lower_bound(width);
    if (it != src.rasters.end() && it->first <= 2 * width) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    const int height = std::clamp(static_cast<int>(std::lround(width * aspect)), 1, kMaxRasterSide);
    TextureHandle tex = Rasterize(name, src, width, height, false);
    if (tex && !tex->placeholder()) {
        if (static_cast<int>(src.rasters.size()) >= kRastersPerArt) {
            auto oldest = std::min_element(
                src.rasters.begin(), src.rasters.end(),
                [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
            bytes_ -= BytesOf(oldest->second.texture);
            src.rasters.erase(oldest);
        }
        src.rasters[width] = {tex, frame_};
    }
    return tex;
}

TextureHandle TextureCache::Rasterize(const std::string& name, Source& src, int width, int height,
                                      bool stretch) {
    std::string error;
    SurfacePtr surface = stretch ? src.svg->RasterizeStretched(width, height, &error)
                                 : src.svg->Rasterize(width, height, &error);
    TextureHandle tex = surface ? FromSurface(surface.get()) : nullptr;
    if (!tex) {
        log_.Warning("render: art \"" + name + "\" could not be rasterized at " +
                     std::to_string(width) + "x" + std::to_string(height) + " (" +
                     (error.empty() ? SDL_GetError() : error) + "); drawing a magenta placeholder");
        src.rasterFailed = true;
        return Placeholder();
    }
    ++rasterCount_;
    bytes_ += BytesOf(tex);
    return tex;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (bytes_ <= budget_ && frame_ % 60 != 0) return;
    Evict();
}

void TextureCache::Evict() {
    // Idle rasters go; then, over budget, the least recently drawn (never this frame's).
    struct Entry {
        long lastUse;
        Source* src;
        bool exact;
        int width;
        std::pair<int, int> size;
    };
    std::vector<Entry> all;
    for (auto& [name, src] : sources_) {
        for (auto& [w, r] : src->rasters) all.push_back({r.lastUse, src.get(), false, w, {}});
        for (auto& [wh, r] : src->exact) all.push_back({r.lastUse, src.get(), true, 0, wh});
    }
    std::sort(all.begin(), all.end(),
              [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    for (const Entry& e : all) {
        const bool idle = frame_ - e.lastUse > kIdleFrames;
        const bool over = bytes_ > budget_ && e.lastUse < frame_ - 1;
        if (!idle && !over) break;
        if (e.exact) {
            auto it = e.src->exact.find(e.size);
            bytes_ -= BytesOf(it->second.texture);
            e.src->exact.erase(it);
        } else {
            auto it = e.src->rasters.find(e.width);
            bytes_ -= BytesOf(it->second.texture);
            e.src->rasters.erase(it);
        }
    }
}

void TextureCache::Clear() {
    for (auto& [name, src] : sources_) {
        src->rasters.clear();
        src->exact.clear();
    }
    bytes_ = 0;
}

}  // namespace engine::render
