#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/startup_timeline.h"
#include "engine/render/camera.h"
#include "engine/render/fade_copies.h"
#include "engine/render/fonts.h"
#include "engine/render/frame_reuse.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/rotation_cache.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/sdl_libraries.h"
#include "engine/render/slice_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/turned_groups.h"
#include "engine/render/window_maker.h"

namespace engine {
class Engine;
class Log;
class Node;
class Scene;
namespace render {

class Drawable;
class SvgShelf;

struct RenderConfig {
    /// Software rendering offscreen: no window, no display needed, same picture.
    bool headless = true;
    /// Frame size in pixels (the window's size in window mode).
    int width = 540, height = 960;
    /// Window mode: adopt this window (not owned) instead of creating one.
    SDL_Window* window = nullptr;
    std::string title = "Mixcup";
    /// Window mode: wait for the display's refresh on present.
    bool vsync = true;
    /// Art root; empty: TextureCache::DefaultAssetRoot().
    std::string assetRoot;
    /// Threads making SVG rasters off the main thread; 0 makes each where it is asked.
    int rasterThreads = 0;
    /// Window mode, on a video driver that allows it: make the window and its renderer on a
    /// thread of their own, so start-up goes on meanwhile. Until the first frame is drawn,
    /// nothing else may use SDL's video (events included).
    bool windowAside = true;
    /// Background painted before anything else each frame.
    Color clearColor = Color::FromHex("#FFF4E6");
};

/// Draws the scene each frame: clears to the clear colour, draws the world drawables sorted by
/// (sortingLayer, sortingOrder, scene order) through the world camera, then the overlays (the UI
/// canvas) on top in their order.
///
/// Window mode renders with a hardware renderer when there is one, software otherwise, into an
/// SDL window it creates (resizable, "Mixcup") or adopts. Headless mode renders with the software
/// renderer and needs no display. Either way the frame is drawn into an offscreen image first, so
/// Screenshot always has the last drawn frame and Resize keeps every loaded texture.
class Renderer {
public:
    /// Headless or window per the engine's config (size, headless flag); logs to engine.log().
    explicit Renderer(Engine& engine);
    /// Throws std::runtime_error with SDL's reason when no renderer (or window) can be made.
    Renderer(RenderConfig config, Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// One frame; the frame loop calls it once after LateUpdate and the tweens.
    void Draw(Scene& scene);

    /// Adds the art the world drawables under `root` would ask for if drawn now: only those
    /// shown, or with `hidden` those not shown too.
    void AskArt(const Node& root, bool hidden, ArtAsks& out);
    /// Art about to fade in over other art (`asks`, prewarmed): once a raster of it is made, the
    /// copy a see-through draw blends from is made too, one a frame, so the fade's first frame
    /// makes none.
    void PrepareFades(const ArtAsks& asks);

    /// Writes the last drawn frame as a PNG; false (and a log line) on failure.
    bool Screenshot(const std::string& path);
    /// A copy of the last drawn frame (ARGB8888), or null.
    SurfacePtr CaptureFrame();

    /// New frame size in pixels (window mode: the window is resized to it when it differs).
    void Resize(int width, int height);
    int width() const { return camera_.screenWidth(); }
    int height() const { return camera_.screenHeight(); }

    void SetClearColor(Color c) { config_.clearColor = c; }
    Color clearColor() const { return config_.clearColor; }

    // --- Overlays: the UI canvas hook -------------------------------------------------------
    /// Something drawn in screen pixels after every world drawable (the UI canvas). Overlays run
    /// in ascending `order` (equal orders in the order added), each frame, with the frame's
    /// context. Returns an id for RemoveOverlay.
    using OverlayDrawer = std::function<void(RenderContext&)>;
    int AddOverlay(OverlayDrawer drawer, int order = 0);
    void RemoveOverlay(int id);

    // --- Layer effects: the liquid's image effect -------------------------------------------
    /// The drawables of `sortingLayer` go into a transparent, screen-sized RenderTarget instead
    /// of the frame; then `effect` puts that image onto the frame (blur, alpha cut...), at the
    /// layer's place in the sort. Colours drawn over transparency end up multiplied by their
    /// alpha. An empty function removes the effect.
    using LayerEffect = std::function<void(RenderContext&, RenderTarget& layerImage)>;
    void SetLayerEffect(int sortingLayer, LayerEffect effect);

    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    TextureCache& textures() { return *textures_; }
    FontCache& fonts() { return *fonts_; }
    TextCache& texts() { return *texts_; }
    /// Kept turned copies; null unless drawing in software.
    RotationCache* rotations() { return rotations_.get(); }
    /// Kept nine-slice images; null unless drawing in software.
    SliceCache* slices() { return slices_.get(); }
    /// Kept copies without alpha of opaque art drawn see-through; null unless drawing in software.
    FadeCopies* fades() { return fades_.get(); }
    /// Layers turned together, drawn as one; null unless drawing in software.
    TurnedGroups* groups() { return groups_.get(); }
    /// The SDL renderer, for RenderTarget and StreamingTexture. A window's is made by the first
    /// call (the first frame's draw, unless something needs it sooner): making one costs a good
    /// part of start-up, so the first frame's art is started before it and made meanwhile.
    SDL_Renderer* sdl();
    /// The window (window mode), null when headless. The app polls its events. Waits for a
    /// window still in the making.
    SDL_Window* window();
    bool headless() const { return config_.headless; }
    /// True when drawing with SDL's software renderer (known once sdl() has made it).
    bool software() const { return software_; }

    /// World drawables drawn in the last frame, for tests.
    int drawnLastFrame() const { return drawnLastFrame_; }
    /// What spares repeated draws (software rendering, no layer effects), or null.
    const FrameReuse* reuse() const { return reuse_.get(); }
    /// Off: every frame is drawn whole (to compare against, for tests).
    void SetFrameReuse(bool on) { reuseOn_ = on; }

private:
    void TakeWindowMadeAside();
    void AdoptRenderer();
    void MakeSoftwareCaches();
    void CreateFrame();
    void DrawFrame(Scene& scene);
    void CollectDrawables(Scene& scene);
    void MakeFadeCopies();

    RenderConfig config_;
    Log& log_;
    SdlLibraries libraries_;
    SurfacePtr headlessSurface_;
    WindowPtr ownedWindow_;
    SDL_Window* window_ = nullptr;
    RendererPtr renderer_;
    std::optional<WindowMaker> aside_;  // after the window and renderer it may hand over
    bool software_ = false;
    Camera camera_;
    std::unique_ptr<SvgShelf> shelf_;  // before the cache that reads from it
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<RotationCache> rotations_;  // software rendering only
    std::unique_ptr<FrameReuse> reuse_;         // software rendering only
    std::unique_ptr<SliceCache> slices_;        // software rendering only
    std::unique_ptr<FadeCopies> fades_;         // software rendering only
    std::unique_ptr<TurnedGroups> groups_;      // software rendering only
    bool reuseOn_ = true;
    std::unique_ptr<RenderTarget> frame_;
    std::unique_ptr<RenderTarget> layerImage_;
    bool hasFrame_ = false;
    bool drawnOnce_ = false;
    StartupTimeline* startup_ = nullptr;  // the engine's, told of the first draw's steps

    struct Overlay {
        int id;
        int order;
        OverlayDrawer drawer;
    };
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    std::map<int, LayerEffect> layerEffects_;
    struct FadeAsk {
        ArtAsk art;
        int framesLeft;
    };
    std::vector<FadeAsk> fadeAsks_;
    bool skipFadeFrame_ = false;

    struct Item {
        Drawable* drawable;
        int layer, order;
        size_t sceneIndex;
    };
    std::vector<Item> items_;
    int drawnLastFrame_ = 0;
};

}  // namespace render
}  // namespace engine
