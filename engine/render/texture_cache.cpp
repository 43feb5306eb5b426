/*
 * Turns art names into SDL textures and decides, for each size asked, which raster to draw and
 * which to make. Find loads a name once into a Source. Get hands back a PNG or the placeholder
 * directly and sends SVG art to GetSvg, which picks among the exact rasters, the ladder rasters
 * and the jobs still pending on the workers. Adopt turns a worker's result into a texture and adds
 * its size to bytes_, which Evict and AddLadder lower again. The caller ends each drawn frame with
 * EndFrame: it advances frame_, the clock behind both the at-rest test and the aging, then uploads
 * finished jobs, starts prewarms and evicts.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/png_codec.h"
#include "engine/render/svg_document.h"
#include "engine/render/svg_shelf.h"

namespace engine::render {

namespace {

constexpr int kMaxRasterSide = 4096;  // pixels; beyond most GPUs' texture limit
constexpr int kRastersPerArt = 6;     // the least recently used beyond this are dropped
constexpr int kPlaceholderSide = 64;  // pixels

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because s.size() - tail.size() is unsigned and would wrap for a
    // shorter s.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int SizeBucket(int pixels) {
    if (pixels <= 1) return 1;
    // Whole-pixel steps of 2^(1/4), about 19% apart: a raster is at most that much larger than
    // asked. The smallest step at or above `pixels`, so a bucket is its own bucket.
    auto step = [](int k) { return static_cast<int>(std::ceil(std::exp2(k / 4.0) - 1e-9)); };
    // Starts one step low in case log2 rounds up; that costs at most an extra turn of the loop.
    // For 100 pixels, log2 * 4 is 26.6, so k starts at 25 and climbs through 77 and 91 to 108,
    // which is returned.
    int k = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels)) * 4.0)) - 1;
    while (step(k) < pixels) ++k;
    return step(k);
}

struct TextureCache::Raster {
    TextureHandle texture;
    // May lie in the future: a prewarmed raster gets the current frame plus its hold, so with 3600
    // held and 600 idle frames it counts as idle only after 4200.
    long lastUse = 0;  // frame
};

// Everything known about one name. The entry stays for the cache's life, even when the art is
// missing, so the disk is searched once per name.
struct TextureCache::Source {
    enum class Kind { Missing, Svg, Png };
    Kind kind = Kind::Missing;
    std::shared_ptr<const SvgDocument> svg;
    TextureHandle png;
    Vec2 native{kPlaceholderSide, kPlaceholderSide};
    std::map<int, Raster> rasters;                // ladder sizes, by raster width in pixels
    std::map<std::pair<int, int>, Raster> exact;  // by width and height in pixels
    // A size found in askedLast was also asked one frame ago, which is how GetSvg tells art at
    // rest from art being scaled.
    std::vector<std::pair<int, int>> askedLast, askedNow;  // sizes asked, per frame
    long askedFrame = -1;
    // Set by the first failed rasterization and not reset: from then on Get answers with the
    // placeholder, so a broken SVG is not retried every frame.
    bool rasterFailed = false;
    struct Pending {
        RasterWorkers::Ticket ticket;
        long hold = 0;  // frames kept undrawn beyond the idle limit once made
    };
    // A job stays here from Submit until its result is adopted or dropped. pending_ counts the
    // entries of both maps over all sources, so each insert and erase must change it too.
    std::map<std::pair<int, int>, Pending> pendingExact;
    std::map<int, Pending> pendingLadder;  // by raster width; height from the art's aspect
    // For art of native size 200 x 100, a width of 108 gives 54. The lower clamp keeps very flat
    // art at least one pixel high.
    int LadderHeight(int width) const {
        return std::clamp(static_cast<int>(std::lround(width * native.y / native.x)), 1,
                          kMaxRasterSide);
    }
};

namespace {

size_t BytesOf(const TextureHandle& t) {
    // Four bytes a pixel, widened before multiplying. Additions to and subtractions from bytes_
    // both go through here, so they cancel exactly.
    return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0;
}

// How much larger than an exact raster a passing size may be and still be drawn from it.
constexpr float kOvershoot = 1.04f;

// Uploads per frame beyond the first one: a full-screen raster is about 8 MB.
constexpr size_t kUploadBytesPerFrame = size_t{6} << 20;

}  // namespace

TextureCache::TextureCache(SdlRendererSource renderer, Log& log, std::string assetRoot,
                           int rasterThreads, SvgShelf* shelf)
    : renderer_(std::move(renderer)),
      log_(log),
      assetRoot_(assetRoot.empty() ? DefaultAssetRoot() : assetRoot),
      shelf_(shelf),
      workers_(std::make_unique<RasterWorkers>(rasterThreads)) {}

// Defined here because Source is only declared in the header, and destroying the unique_ptrs in
// sources_ needs the complete type.
TextureCache::~TextureCache() = default;

std::string TextureCache::DefaultAssetRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("MIXCUP_ASSETS"); env && *env) return env;
    return std::string(MIXCUP_SOURCE_DIR) + "/assets";
}

// SDL copies the pixels, so the caller still owns the surface and may free it afterwards. Returns
// null when SDL cannot make the texture, with the reason left in SDL_GetError for the caller's
// warning.
TextureHandle TextureCache::FromSurface(SDL_Surface* surface, bool placeholder, bool opaque) {
    SDL_Renderer* renderer = renderer_();
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer, surface));
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), placeholder ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return std::make_shared<const Texture>(renderer, std::move(tex), surface->w, surface->h,
                                           placeholder, !placeholder && opaque, true);
}

TextureHandle TextureCache::Placeholder() {
    if (!placeholder_) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        if (s) {
            SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
            placeholder_ = FromSurface(s.get(), true, true);
        }
        if (!placeholder_) placeholder_ = std::make_shared<const Texture>();
    }
    return placeholder_;
}

// The reference stays good while other names are added, because each Source sits behind a
// unique_ptr and does not move when the map rehashes.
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

    // Stands only if no candidate exists; a loader that fails replaces it with its own reason.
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
            SurfacePtr surface = LoadPngFile(path, reason);
            if (surface) src->png = FromSurface(surface.get(), false, false);
            if (src->png) {
                src->kind = Source::Kind::Png;
                src->native = {static_cast<float>(src->png->width()),
                               static_cast<float>(src->png->height())};
            } else if (surface) {
                // The PNG decoded but its upload failed, so the reason comes from SDL and not from
                // the decoder.
                reason = SDL_GetError();
            }
        }
        if (src->kind == Source::Kind::Missing) tried = path;  // found but broken: name just it
        // The first file that exists settles the matter: a broken .svg does not fall back to a
        // .png of the same name.
        break;
    }
    if (src->kind == Source::Kind::Missing)
        log_.Warning("render: art \"" + name + "\" not loaded (" + tried + ": " + reason +
                     "); drawing a magenta placeholder");
    return *sources_.emplace(name, std::move(src)).first->second;
}

// Not a cheap existence test: the first call for a name loads the art and may log the warning.
bool TextureCache::Has(const std::string& name) {
    return Find(name).kind != Source::Kind::Missing;
}

Vec2 TextureCache::NativeSize(const std::string& name) {
    // Layout asks for sizes long before (or, headless, without ever) drawing: an SVG that states
    // its size plainly is not parsed for it.
    if (!sources_.count(name)) {
        // Used only until the art is loaded; after that the Source's own native size answers.
        if (auto it = statedSizes_.find(name); it != statedSizes_.end()) return it->second;
        const std::string svg =
            assetRoot_ + "/art/" + name + (EndsWith(name, ".svg") ? "" : ".svg");
        // If no size can be read this way, the code falls through to Find, which loads the art in
        // full.
        if (!EndsWith(name, ".png"))
            if (const auto size = SvgDocument::ReadSize(svg)) return statedSizes_[name] = *size;
    }
    return Find(name).native;
}

TextureHandle TextureCache::GetNative(const std::string& name) {
    Source& src = Find(name);
    // Rounded up so that a fractional size is still covered: a width of 20.5 asks for 21 pixels.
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
    return GetSvg(name, src, pixelWidth, pixelHeight);
}

TextureHandle TextureCache::GetSvg(const std::string& name, Source& src, int pixelWidth,
                                   int pixelHeight) {
    // Queue and Made clamp the same way, so all three agree on the key. Sizes of zero or less
    // become 1, which keeps the divisions and logarithms below defined.
    const std::pair<int, int> size{std::clamp(pixelWidth, 1, kMaxRasterSide),
                                   std::clamp(pixelHeight, 1, kMaxRasterSide)};
    if (src.askedFrame != frame_) {
        // The list carries over only from the frame just before. A size asked in frames 10 and 11
        // is at rest in 11; asked in 10 and 12 it is not, because the gap empties askedLast.
        src.askedLast = src.askedFrame == frame_ - 1 ? std::move(src.askedNow)
                                                     : std::vector<std::pair<int, int>>{};
        src.askedNow.clear();
        src.askedFrame = frame_;
    }
    if (std::find(src.askedNow.begin(), src.askedNow.end(), size) == src.askedNow.end())
        src.askedNow.push_back(size);

    if (auto it = src.exact.find(size); it != src.exact.end()) {
        // A real draw ends any prewarm hold: lastUse comes back from the future to now, and normal
        // aging begins.
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    // Art already on screen at another size is drawn from that raster, scaled, until the new
    // one is made; never on a frame drawn on demand, which must look settled.
    TextureHandle stand = async() && !allStill_ ? Nearest(src, size.first, size.second) : nullptr;

    // At rest (asked the frame before too), or the first sight of the art: an exact raster.
    const bool still =
        allStill_ || (src.exact.empty() && src.rasters.empty()) ||
        std::find(src.askedLast.begin(), src.askedLast.end(), size) != src.askedLast.end();
    if (still) {
        auto it = src.pendingExact.find(size);
        const bool fresh = it == src.pendingExact.end();
        if (fresh) {
            it = src.pendingExact
                     .emplace(size, Source::Pending{workers_->Submit(src.svg, size.first,
                                                                     size.second, true, true)})
                     .first;
            ++pending_;
        } else {
            // The job may have been queued by a prewarm without urgency; now a frame wants it.
            workers_->Hurry(it->second.ticket);
        }
        const bool ready = !fresh && RasterWorkers::Ready(it->second.ticket);
        // The job stays in pendingExact, to be collected by a later call or by UploadFinished.
        if (stand && !ready) return stand;
        const Source::Pending made = std::move(it->second);
        src.pendingExact.erase(it);
        --pending_;
        TextureHandle tex = Adopt(name, src, made.ticket, size.first, size.second, !ready);
        // The placeholder is not stored under the size; Adopt has already marked the art as
        // failed.
        if (!tex->placeholder()) src.exact[size] = {tex, frame_ + made.hold};
        return tex;
    }

    // Cover the asked box at the art's own aspect, then round the width up to a bucket.
    const float scale =
        std::max(std::max(pixelWidth, 1) / src.native.x, std::max(pixelHeight, 1) / src.native.y);
    const float aspect = src.native.y / src.native.x;
    // With native 200 x 100 and a box of 150 x 90, scale is the larger of 0.75 and 0.9, so the
    // width is 180 and its bucket 182. The small subtraction keeps float error from pushing a
    // whole number up to the next pixel.
    int width = SizeBucket(static_cast<int>(std::ceil(src.native.x * scale - 1e-3f)));
    // Tall art is limited by its height: at an aspect of 2 the width stops at 2048, so the height
    // stays within 4096.
    width = std::min(width, static_cast<int>(kMaxRasterSide / std::max(aspect, 1.0f)));
    // For extremely tall art the cap above can truncate to 0.
    width = std::max(width, 1);

    // Reuse a raster already made if it is at most twice the bucket: drawn a little smaller it
    // stays sharp, and a growing scale tween rasterizes a few times, not every frame.
    auto it = src.rasters.lower_bound(width);
    // lower_bound gives the narrowest raster that is wide enough. For a bucket of 182, one of 256
    // is reused, while one of 400 is past the limit of 364.
    if (it != src.rasters.end() && it->first <= 2 * width) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    // So does an exact raster that covers the box at about its aspect (a screen scaling in to
    // its resting size), or nearly covers it: a pop overshooting its rest by a few percent for a
    // few frames is not worth a raster of its own.
    const float boxAspect = static_cast<float>(size.second) / size.first;
    for (auto& [wh, r] : src.exact) {
        // k compares the two aspects, 1 meaning equal. An exact 200 x 200 raster serves a box of
        // 206 x 206, since 200 * 1.04 is 208 and k is 1; a 200 x 100 one would have k = 0.5 and be
        // refused.
        const float k = static_cast<float>(wh.second) / wh.first / boxAspect;
        if (wh.first * kOvershoot >= size.first && wh.second * kOvershoot >= size.second &&
            wh.first <= 2 * width && k > 0.8f && k < 1.25f) {
            r.lastUse = frame_;
            return r.texture;
        }
    }
    // The same range as for finished rasters, so a growing tween shares a job under way instead of
    // submitting one each frame. The first match settles the call, whether it is ready or not.
    for (auto p = src.pendingLadder.lower_bound(width);
         p != src.pendingLadder.end() && p->first <= 2 * width; ++p) {
        const bool ready = RasterWorkers::Ready(p->second.ticket);
        if (stand && !ready) return stand;
        const int made = p->first;
        const Source::Pending job = std::move(p->second);
        src.pendingLadder.erase(p);
        --pending_;
        TextureHandle tex = Adopt(name, src, job.ticket, made, src.LadderHeight(made), !ready);
        if (!tex->placeholder()) AddLadder(src, made, tex, frame_ + job.hold);
        return tex;
    }
    const int height = src.LadderHeight(width);
    auto job = workers_->Submit(src.svg, width, height, false, true);
    if (stand) {
        src.pendingLadder[width] = {job};
        ++pending_;
        return stand;
    }
    // Nothing can stand in, so this job is taken at once and never enters pendingLadder or
    // pending_.
    TextureHandle tex = Adopt(name, src, job, width, height, true);
    if (!tex->placeholder()) AddLadder(src, width, tex, frame_);
    return tex;
}

// Expects a texture that came from Adopt, which has already added its bytes; only the raster
// dropped here changes bytes_. The limit counts ladder rasters, not exact ones.
void TextureCache::AddLadder(Source& src, int width, TextureHandle tex, long lastUse) {
    if (static_cast<int>(src.rasters.size()) >= kRastersPerArt) {
        auto oldest =
            std::min_element(src.rasters.begin(), src.rasters.end(),
                             [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        bytes_ -= BytesOf(oldest->second.texture);
        src.rasters.erase(oldest);
    }
    src.rasters[width] = {std::move(tex), lastUse};
}

TextureHandle TextureCache::Nearest(Source& src, int width, int height) {
    // Nearest in area, and more so in aspect.
    const auto distance = [&](int w, int h) {
        // Logarithms make half and twice the size equally far. For a 100 x 100 box, a 200 x 200
        // raster scores ln 4, about 1.39, and a 200 x 100 one ln 2 + 2 ln 2, about 2.08, so the
        // undistorted raster wins although it is larger.
        const double area =
            std::log(static_cast<double>(w) * h / (static_cast<double>(width) * height));
        const double aspect =
            std::log(static_cast<double>(w) * height / (static_cast<double>(h) * width));
        return std::fabs(area) + 2 * std::fabs(aspect);
    };
    Raster* best = nullptr;
    double bestDistance = 0;
    const auto consider = [&](int w, int h, Raster& r) {
        const double d = distance(w, h);
        if (!best || d < bestDistance) best = &r, bestDistance = d;
    };
    for (auto& [wh, r] : src.exact) consider(wh.first, wh.second, r);
    for (auto& [w, r] : src.rasters) consider(w, r.texture->height(), r);
    if (!best) return nullptr;
    // Marks the raster as in use without cutting short a prewarm hold that reaches further.
    best->lastUse = std::max(best->lastUse, frame_);
    return best->texture;
}

// Takes the job's result, blocking if it is not done, and uploads it. Callers remove the job from
// its pending map and lower pending_ beforehand, and must file the returned texture themselves
// unless it is the placeholder.
TextureHandle TextureCache::Adopt(const std::string& name, Source& src,
                                  RasterWorkers::Ticket ticket, int width, int height, bool waits) {
    const auto start = std::chrono::steady_clock::now();
    RasterResult made = workers_->Take(ticket);
    if (waits) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        waitMs_ += ms;
        ++waits_;
    }
    TextureHandle tex =
        made.surface ? FromSurface(made.surface.get(), false, made.opaque) : nullptr;
    // Covers both failures, the worker's and the upload's; an empty made.error means the reason
    // lies with SDL.
    if (!tex) {
        log_.Warning("render: art \"" + name + "\" could not be rasterized at " +
                     std::to_string(width) + "x" + std::to_string(height) + " (" +
                     (made.error.empty() ? SDL_GetError() : made.error) +
                     "); drawing a magenta placeholder");
        src.rasterFailed = true;
        return Placeholder();
    }
    ++rasterCount_;
    bytes_ += BytesOf(tex);
    return tex;
}

void TextureCache::UploadFinished() {
    size_t uploaded = 0;
    // Moves the finished jobs of one pending map into textures; false once over the budget.
    const auto upload = [&](const std::string& name, Source& src, auto& pending, auto sizeOf,
                            auto keep) {
        for (auto it = pending.begin(); it != pending.end();) {
            if (!RasterWorkers::Ready(it->second.ticket)) {
                ++it;
                continue;
            }
            // Tested before an upload, not after, so one raster larger than the whole budget still
            // gets through. Two of 5 MiB both go in one frame, since 5 is below 6, and the next
            // waits.
            if (uploaded >= kUploadBytesPerFrame) return false;
            // Key and job are copied out first because erase destroys the entry they live in.
            const auto key = it->first;
            const Source::Pending job = std::move(it->second);
            it = pending.erase(it);
            --pending_;
            // Once one size of the art has failed, its other finished jobs are dropped without an
            // upload or another warning.
            if (src.rasterFailed) continue;
            const std::pair<int, int> size = sizeOf(key);
            TextureHandle tex = Adopt(name, src, job.ticket, size.first, size.second, false);
            if (tex->placeholder()) continue;
            uploaded += BytesOf(tex);
            keep(key, std::move(tex), frame_ + job.hold);
        }
        return true;
    };
    for (auto& [name, src] : sources_) {
        Source& s = *src;
        const bool more =
            upload(
                name, s, s.pendingExact, [](std::pair<int, int> size) { return size; },
                [&](std::pair<int, int> size, TextureHandle tex, long lastUse) {
                    s.exact[size] = {std::move(tex), lastUse};
                }) &&
            upload(
                name, s, s.pendingLadder,
                [&](int width) {
                    return std::pair<int, int>{width, s.LadderHeight(width)};
                },
                [&](int width, TextureHandle tex, long lastUse) {
                    AddLadder(s, width, std::move(tex), lastUse);
                });
        // The budget is shared by all art, so the rest waits for a later frame.
        if (!more) return;
    }
}

void TextureCache::Queue(const Ask& ask, bool urgent, long hold) {
    Source& src = Find(ask.name);
    // Find has already loaded PNG art whole, so only SVG art has anything to queue.
    if (src.kind != Source::Kind::Svg || src.rasterFailed) return;
    const std::pair<int, int> size{std::clamp(ask.width, 1, kMaxRasterSide),
                                   std::clamp(ask.height, 1, kMaxRasterSide)};
    if (auto it = src.exact.find(size); it != src.exact.end()) {
        // Only ever extends the life of the raster; a Prefetch with hold 0 does not shorten an
        // earlier prewarm.
        it->second.lastUse = std::max(it->second.lastUse, frame_ + hold);
        return;
    }
    if (auto it = src.pendingExact.find(size); it != src.pendingExact.end()) {
        // The hold travels with the job and is added to the frame in which the raster is adopted,
        // so time spent in the queue does not use it up.
        it->second.hold = std::max(it->second.hold, hold);
        if (urgent) workers_->Hurry(it->second.ticket);
        return;
    }
    src.pendingExact[size] = {workers_->Submit(src.svg, size.first, size.second, true, urgent),
                              hold};
    ++pending_;
}

void TextureCache::Prewarm(const ArtAsks& asks) {
    prewarms_.insert(prewarms_.end(), asks.begin(), asks.end());
}

// Looks in sources_ directly instead of calling Find, so it neither loads the art nor refreshes
// lastUse.
TextureHandle TextureCache::Made(const Ask& ask) const {
    auto src = sources_.find(ask.name);
    if (src == sources_.end()) return nullptr;
    const std::pair<int, int> size{std::clamp(ask.width, 1, kMaxRasterSide),
                                   std::clamp(ask.height, 1, kMaxRasterSide)};
    auto it = src->second->exact.find(size);
    return it == src->second->exact.end() ? nullptr : it->second.texture;
}

void TextureCache::Prefetch(const ArtAsks& asks) {
    for (const Ask& ask : asks) Queue(ask, true, 0);
}

void TextureCache::StartPrewarms() {
    // Started after a frame is drawn, so they never delay the first one.
    std::vector<Ask> asks = std::move(prewarms_);
    prewarms_.clear();
    for (const Ask& ask : asks) Queue(ask, false, kPrewarmHoldFrames);
}

void TextureCache::EndFrame() {
    // Advanced first, so rasters uploaded below carry the new frame number and the eviction that
    // may follow cannot take them for being over budget.
    ++frame_;
    if (pending_ > 0) UploadFinished();
    StartPrewarms();
    // Over budget, eviction runs at once; otherwise every 60th frame is enough, so an idle raster
    // may outlive its limit by up to 59 frames.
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
        // EndFrame has already advanced frame_, so the frame just drawn is frame_ - 1. Its rasters
        // are spared even if that leaves the total over budget, and so are those held into the
        // future.
        const bool over = bytes_ > budget_ && e.lastUse < frame_ - 1;
        // The entries are sorted by age and bytes_ only shrinks, so once one entry may stay, all
        // later ones may too.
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

// Loaded PNG textures and the marks of failed art stay as well. SVG art then counts as seen for
// the first time, so its next Get makes an exact raster and waits for it.
void TextureCache::Clear() {
    for (auto& [name, src] : sources_) {
        src->rasters.clear();
        src->exact.clear();
        src->pendingExact.clear();
        src->pendingLadder.clear();
    }
    prewarms_.clear();
    // Both counters must be reset together with the maps they sum up, or later uploads and
    // evictions would work from wrong totals.
    pending_ = 0;
    bytes_ = 0;
}

}  // namespace engine::render
