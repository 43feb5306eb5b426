#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/art_ask.h"
#include "engine/render/raster_workers.h"
#include "engine/render/sdl_renderer_source.h"
#include "engine/render/texture.h"

namespace engine {
class Log;
}

namespace engine::render {

class SvgShelf;

/// Loads art by name and keeps it. A name is a path under <asset root>/art without extension,
/// such as "cups/cup_00": the cache looks for cups/cup_00.svg, then cups/cup_00.png. A name with an
/// extension is taken as is.
///
/// SVG art is rasterized at the pixel size it is drawn at, so it is sharp on every screen and is
/// copied 1:1, the cheapest draw there is. A size asked again the next frame (art at rest) gets
/// a raster of exactly that size. A size that changes every frame (a scale tween) gets a raster
/// from a ladder of steps about 19% apart, an existing one up to twice the size being reused, so
/// an animation does not rasterize every frame; it snaps to an exact raster once it rests. PNG
/// art is loaded once at its own size and scaled when drawn.
///
/// Rasters are bounded: those not drawn for a while are freed, and beyond a memory budget the
/// least recently drawn go first. A raster with no transparent pixel is marked opaque, so it is
/// drawn without blending.
///
/// With raster threads, SVG pixels are made off the main thread. Art that already has a raster
/// never waits for a new size: the nearest raster it has is drawn scaled until the new one is
/// ready (a frame or two). Only art seen for the first time with nothing made for it, or a frame
/// drawn on demand (SetAllStill), waits. Prewarm makes the art a hidden screen will need before
/// it shows, so its first frame waits for nothing.
///
/// A missing or broken file logs one warning naming the path and the reason and yields a magenta
/// placeholder; nothing here throws or returns null.
///
/// The asset root is MIXCUP_ASSETS from the environment when set, else <source dir>/assets.
class TextureCache {
public:
    /// rasterThreads 0: every raster is made on the calling thread when asked. `shelf`: SVG
    /// files parsed ahead (not owned), or null to parse each when first asked for.
    TextureCache(SdlRendererSource renderer, Log& log, std::string assetRoot = {},
                 int rasterThreads = 0, SvgShelf* shelf = nullptr);
    TextureCache(SDL_Renderer* renderer, Log& log, std::string assetRoot = {},
                 int rasterThreads = 0, SvgShelf* shelf = nullptr)
        : TextureCache([renderer] { return renderer; }, log, std::move(assetRoot), rasterThreads,
                       shelf) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The art `name` for drawing at pixelWidth × pixelHeight screen pixels. An SVG is rasterized
    /// at its own aspect, large enough to cover that box (a box of another aspect stretches it
    /// when drawn); a PNG comes at its own size.
    TextureHandle Get(const std::string& name, int pixelWidth, int pixelHeight);
    /// The art at its own size (an SVG at its intrinsic size in CSS pixels).
    TextureHandle GetNative(const std::string& name);
    /// The art's own size in pixels (SVG: intrinsic width/height; PNG: image size). A missing
    /// asset reports the placeholder's size (64 × 64).
    Vec2 NativeSize(const std::string& name);
    /// Whether the art exists and loads.
    bool Has(const std::string& name);

    using Ask = ArtAsk;
    /// Art a hidden screen will need: made on the raster threads after the next drawn frame, and
    /// kept a while even if not drawn.
    void Prewarm(const ArtAsks& asks);
    /// Art this very frame will need: started on the raster threads at once, so a frame drawing
    /// many new rasters (the first one) makes them side by side.
    void Prefetch(const ArtAsks& asks);
    /// The raster made for `ask` at exactly its size, or null while there is none; asks for
    /// nothing.
    TextureHandle Made(const Ask& ask) const;

    /// The magenta stand-in.
    TextureHandle Placeholder();

    /// Drops every raster (the parsed SVG documents stay).
    void Clear();

    /// After each drawn frame: ages the rasters and frees the ones no longer drawn.
    void EndFrame();
    /// On: every size asked is taken as at rest (a single frame drawn on demand).
    void SetAllStill(bool on) { allStill_ = on; }
    /// Bytes of raster memory held (for the budget, tests and benchmarks).
    size_t rasterBytes() const { return bytes_; }
    /// The budget; the least recently drawn rasters beyond it are freed at the end of a frame.
    void SetByteBudget(size_t bytes) { budget_ = bytes; }

    const std::string& assetRoot() const { return assetRoot_; }
    /// MIXCUP_ASSETS, or <source dir>/assets.
    static std::string DefaultAssetRoot();

    /// Rasterizations done since start, for tests and benchmarks.
    int rasterCount() const { return rasterCount_; }
    /// Times the drawing thread waited for a raster, and for how long in all (milliseconds).
    int rasterWaits() const { return waits_; }
    double rasterWaitMs() const { return waitMs_; }

    /// Frames a raster may go undrawn before it is freed.
    static constexpr long kIdleFrames = 600;
    /// Frames a prewarmed raster is kept undrawn, on top of kIdleFrames.
    static constexpr long kPrewarmHoldFrames = 3600;

private:
    struct Source;
    Source& Find(const std::string& name);
    struct Raster;
    TextureHandle FromSurface(SDL_Surface* surface, bool placeholder, bool opaque);
    /// Uploads a job's raster, or the placeholder on failure. `waits`: a frame needs it now and
    /// it was not ready (counted in rasterWaits).
    TextureHandle Adopt(const std::string& name, Source& src, RasterWorkers::Ticket ticket,
                        int width, int height, bool waits);
    TextureHandle GetSvg(const std::string& name, Source& src, int pixelWidth, int pixelHeight);
    /// The raster of `src` nearest the box, for drawing scaled while the right one is made.
    TextureHandle Nearest(Source& src, int width, int height);
    void AddLadder(Source& src, int width, TextureHandle tex, long lastUse);
    /// Moves finished jobs to textures, a few megabytes a frame.
    void UploadFinished();
    void StartPrewarms();
    void Queue(const Ask& ask, bool urgent, long hold);
    bool async() const { return workers_->threads() > 0; }
    void Evict();

    SdlRendererSource renderer_;
    Log& log_;
    std::string assetRoot_;
    SvgShelf* shelf_;
    std::unordered_map<std::string, std::unique_ptr<Source>> sources_;
    std::unordered_map<std::string, Vec2> statedSizes_;  // read from files not loaded yet
    TextureHandle placeholder_;
    int rasterCount_ = 0;
    int waits_ = 0;
    double waitMs_ = 0;
    long frame_ = 0;
    bool allStill_ = false;
    size_t bytes_ = 0;
    size_t budget_ = size_t{48} << 20;
    std::vector<Ask> prewarms_;  // waiting for the next drawn frame
    int pending_ = 0;            // jobs submitted, not yet adopted
    // Last, so its threads stop before anything they read goes.
    std::unique_ptr<RasterWorkers> workers_;
};

/// Next size step at or above `pixels` (at least 1).
int SizeBucket(int pixels);

}  // namespace engine::render
