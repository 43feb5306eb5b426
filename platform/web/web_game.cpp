/*
 * Runs the game one Tick at a time. Until the engine exists, Tick asks for the art once, polls
 * until it is decoded, then calls Start, which opens SDL, reads the page's size, builds the engine
 * and then the scene and control channel on top of it. From then on a Tick runs queued commands,
 * follows the page's size, drains SDL's events, runs a frame and lets the channel finish. Size
 * changes seen by the page and by SDL both end in FitToPage, which keeps engine and canvas in
 * step.
 */
#include "platform/web/web_game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "app/control_channel.h"
#include "app/platform_loop.h"
#include "app/run.h"
#include "app/scenes.h"
#include "app/sdl_session.h"
#include "app/window_events.h"
#include "engine/engine.h"
#include "engine/input/accelerometer.h"
#include "engine/input/haptics.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "game/ads/ads_control.h"
#include "game/ads/manager_ads.h"
#include "platform/web/page.h"

namespace web {

namespace {

class BrowserHaptics : public engine::input::Haptics {
public:
    // The engine's call carries no length, so 400 ms is set here. The web:: prefix is needed: a
    // plain Vibrate(400) would find this member, which takes no argument.
    void Vibrate() override { web::Vibrate(400); }
};

}  // namespace

WebGame::WebGame(app::Options options) : options_(std::move(options)) {}

// The channel was built on a reference to the engine, so it goes first. The "run" entry in state_
// also reads engine_ and must not be queried after this.
WebGame::~WebGame() {
    channel_.reset();
    engine_.reset();  // the window goes before SDL does
}

bool WebGame::Start() {
    std::string error;
    sdl_ = app::SdlSession::Open(error);
    if (!sdl_) {
        std::fprintf(stderr, "mixcup: %s\n", error.c_str());
        ShowProblem(error);
        return false;
    }
    const PageMetrics page = ReadPageMetrics();
    options_.headless = false;
    options_.width = page.width;
    options_.height = page.height;
    // Insets given in the address (to try a notch on a desktop) win over the page's own.
    fixedSafeArea_ = options_.safeArea.left || options_.safeArea.top || options_.safeArea.right ||
                     options_.safeArea.bottom;
    // Four zero insets count as none given. The flag is kept because FitToPage makes the same
    // choice on later resizes.
    if (!fixedSafeArea_) options_.safeArea = page.safeArea;
    PrepareCanvas(page.width, page.height);
    if (options_.dataDir.empty()) options_.dataDir = "/data";  // IndexedDB behind it
    // Presence is tested, not value, so a given seed of 0 is used. A random one goes to the log
    // and the "run" state, where it can be read to repeat the run.
    const uint32_t seed = options_.seed ? *options_.seed : std::random_device{}();
    try {
        engine_ = std::make_unique<engine::Engine>(app::MakeEngineConfig(options_, seed));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mixcup: %s\n", e.what());
        ShowProblem(e.what());
        return false;
    }
    FitCanvasToViewport();
    engine::Engine& engine = *engine_;
    engine.input().OpenSdlDevices();
    engine.input().SetHaptics(std::make_unique<BrowserHaptics>());
    engine.log().Info("mixcup: seed " + std::to_string(seed) + ", " + std::to_string(page.width) +
                      "x" + std::to_string(page.height) + ", in a browser, ads " +
                      app::AdsModeName(options_.ads));

    const app::SceneKind kind = options_.demo ? app::SceneKind::Demo : app::SceneKind::Game;
    const bool demo = options_.demo;
    const std::string ads = app::AdsModeName(options_.ads);
    SDL_RendererInfo info;
    const std::string renderer =
        engine.renderer() && SDL_GetRendererInfo(engine.renderer()->sdl(), &info) == 0 ? info.name
                                                                                       : "none";
    // What stays fixed for the run is captured by value, while size, insets and motion are read
    // through engine_ at each query because they change as the game runs.
    state_.Add("run", [this, kind, seed, ads, renderer](nlohmann::ordered_json& out) {
        const engine::Insets in = engine_->config().safeArea;
        out["scene"] = app::SceneKindName(kind);
        out["headless"] = false;
        out["seed"] = seed;
        out["ads"] = ads;
        out["renderer"] = renderer;
        out["screen"] = {{"width", engine_->screenWidth()},
                         {"height", engine_->screenHeight()},
                         {"safeArea", {in.left, in.top, in.right, in.bottom}}};
        out["platform"] = "web";
        // What the device's motion reads now, in g: the page's tilt is seen here.
        const engine::Vec3 g = engine_->input().acceleration();
        out["acceleration"] = {g.x, g.y, g.z};
    });
    app::BuildScene(engine, state_, kind);
    channel_ = std::make_unique<app::ControlChannel>(engine, state_, SendAnswer);
    if (!demo)
        channel_->AddCommand("ads", [&engine](const nlohmann::json& c, nlohmann::ordered_json& a) {
            return ::ApplyAdsCommand(engine, c, a);
        });
    return true;
}

void WebGame::TakeCommands() {
    // A command that leaves the channel waiting stops the loop, and the rest keep their order for
    // a later Tick. With three lines queued and the second one waiting, the third stays in lines_
    // until waiting() is false again.
    while (!lines_.empty() && !channel_->waiting() && !channel_->quitRequested()) {
        const std::string line = std::move(lines_.front());
        lines_.pop_front();
        channel_->Submit(line);
    }
}

void WebGame::FollowPage() {
    if (PageChanged()) FitToPage();
}

void WebGame::FitToPage() {
    const PageMetrics page = ReadPageMetrics();
    if (!fixedSafeArea_) engine_->SetSafeArea(page.safeArea);
    engine_->Resize(page.width, page.height);
    // This comes last because Resize changes the canvas's pixel size, and the CSS box has to be
    // fitted after that.
    FitCanvasToViewport();
}

void WebGame::Motion(float x, float y, float z) {
    // Motion can arrive while the art is still decoding; with no engine to take it, the reading is
    // dropped.
    if (!engine_) return;
    using engine::input::Accelerometer;
    engine_->input().SetAcceleration(
        {Accelerometer::ToG(x), Accelerometer::ToG(y), Accelerometer::ToG(z)});
}

bool WebGame::Tick(double nowSeconds) {
    if (!engine_) {
        if (!artRequested_) {
            artRequested_ = true;
            StartDecodingArt(engine::render::TextureCache::DefaultAssetRoot() + "/art");
        }
        // True keeps the browser calling Tick while the art is still being decoded.
        if (!ArtDecoded()) return true;
        if (!Start()) return false;
        // Makes the first frame's dt 0. Left at 0, last_ would turn a first Tick at 12.5 s into a
        // step of 12.5 s, cut only by the clamp below.
        last_ = nowSeconds;
    }
    TakeCommands();
    // Checked before the frame, so a quit command ends the run without drawing again.
    if (channel_->quitRequested()) return false;
    FollowPage();
    SDL_Event event;
    bool refit = false;
    while (SDL_PollEvent(&event)) {
        // A page has no Esc-to-quit and no close button of the game's own.
        if (event.type == SDL_QUIT) continue;
        // The size comes from the page in device pixels. SDL refits the canvas on some of the
        // browser's resizes itself, in CSS pixels, which would shrink the game to a third on a
        // phone: the page's size is put back instead.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Several size events in one Tick lead to a single refit after the queue is empty, and
            // none of them reaches HandleWindowEvent.
            refit = true;
            continue;
        }
        app::HandleWindowEvent(*engine_, event);
    }
    if (refit) FitToPage();
    // Subtracting as doubles before narrowing keeps short frame times exact even when the clock's
    // value has grown large.
    const float dt = static_cast<float>(nowSeconds - last_);
    last_ = nowSeconds;
    const bool first = engine_->frame() == 0;
    // A tab that slept for 30 s resumes with one step of kMaxFrame, and a clock that went
    // backwards gives 0 instead of a negative step.
    engine_->RunFrame(std::clamp(dt, 0.0f, app::PlatformLoop::kMaxFrame));
    if (first) {
        MarkFirstFrame();
        // The store links: SDL has no browser opener of its own here.
        if (ManagerAds::Ins)
            ManagerAds::Ins->openUrl = [](const std::string& url) {
                OpenInNewTab(url);
                return true;
            };
    }
    channel_->AfterFrame();
    return true;
}

}  // namespace web
