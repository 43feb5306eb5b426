#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/startup_timeline.h"
#include "engine/core/time.h"

namespace engine {

class Node;
class Scene;
class RoutineRunner;
namespace physics {
class World;
}
namespace tween {
class Runner;
}
namespace input {
class Input;
}
namespace ui {
class UiSystem;
}
namespace render {
class Renderer;
}
namespace audio {
class Device;
}
namespace storage {
class Preferences;
class DataFolder;
}  // namespace storage

/// Safe-area insets in window pixels.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct EngineConfig {
    /// No window, no audio device, software rendering into a surface.
    bool headless = true;
    /// Window (or headless surface) size in pixels.
    int width = 540, height = 960;
    Insets safeArea;
    /// Private data folder; empty: SDL_GetPrefPath.
    std::string dataDir;
    /// Hold the data folder's lock for the run; construction throws when another run holds it.
    bool exclusiveData = false;
    /// Saves sync to disk on a thread of their own (storage::WriteBehind) instead of in the
    /// frame; off where a test reads the files the moment they are written.
    bool syncSavesBehind = false;
    uint32_t seed = 1;
    /// Create the renderer (off for plain unit tests).
    bool withRenderer = true;
    /// Draw only when asked (DrawNow) instead of every frame: headless runs need pixels only
    /// for a screenshot.
    bool drawOnDemand = false;
    /// Threads making SVG rasters; -1: as many as the machine spares, 0: each made where it is
    /// asked, so every run draws the same frames (tests comparing pictures).
    int rasterThreads = -1;
    /// Open the audio device (window mode; headless uses SDL's dummy driver).
    bool withAudio = true;
    /// Tester controls: debug keys and hidden buttons answer only when this is on.
    bool debug = false;
    /// Options the engine passes through untouched for the game (e.g. "ads" -> "flaky").
    std::unordered_map<std::string, std::string> gameOptions;
    /// When the run began, so start-up is timed from there; unset: from the engine's making.
    std::chrono::steady_clock::time_point launched{};
};

/// Everything the game stands on, owned in one place and reached by components through
/// `Component::engine()`. There is one per run; nothing here is global.
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Scene& scene() { return *scene_; }
    RoutineRunner& routines() { return *routines_; }
    physics::World& physics() { return *physics_; }
    tween::Runner& tweens() { return *tweens_; }
    input::Input& input() { return *input_; }
    ui::UiSystem& ui() { return *ui_; }
    /// Null when the run has no renderer.
    render::Renderer* renderer() { return renderer_.get(); }
    audio::Device& audio() { return *audio_; }
    storage::Preferences& prefs() { return *prefs_; }
    storage::DataFolder& dataFolder() { return *dataFolder_; }
    /// Start-up's steps; the engine logs them once the first frame has run.
    StartupTimeline& startup() { return startup_; }

    /// Screen (window) size in pixels and its safe area.
    int screenWidth() const { return config_.width; }
    int screenHeight() const { return config_.height; }
    void Resize(int width, int height);
    void SetSafeArea(Insets insets) { config_.safeArea = insets; }

    /// One frame of `dt` seconds: see frame_loop.cpp for the order.
    void RunFrame(float dt);
    /// Frames run since start.
    long frame() const { return time_.frameCount; }
    /// The last frame's time, step by step.
    const FrameCosts& lastFrameCosts() const { return costs_; }

    /// A paused game stands still: no physics steps, no routines or tweens, no game time, and
    /// only the components that run while paused get Update and LateUpdate. Input, the UI's
    /// hit testing and drawing go on, so what is shown over the game can be used.
    void SetPaused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }

    /// Whether RunFrame draws; off (EngineConfig::drawOnDemand) frames are drawn by DrawNow only.
    void SetDrawEveryFrame(bool on) { config_.drawOnDemand = !on; }
    bool drawEveryFrame() const { return !config_.drawOnDemand; }
    /// Draws the scene as it stands unless this frame is drawn already (a screenshot asks).
    /// Drawing changes nothing the game can see, so a run plays the same either way.
    void DrawNow();

    /// Starts making the art under `root`, shown or not, at the sizes it would be drawn at as
    /// it stands, so a screen about to appear waits for none of it on its first frame.
    void PrewarmArt(Node& root);
    /// PrewarmArt for art that will fade in over other art (a background cross-fading): the
    /// copy its see-through draws blend from is made ahead too.
    void PrewarmFade(Node& root);

private:
    /// Before the first picture: every raster it needs, started side by side.
    void PrefetchFirstFrame();

    EngineConfig config_;
    StartupTimeline startup_;
    Time time_;
    FrameCosts costs_;
    Log log_;
    Random random_;
    double fixedAccumulator_ = 0;
    long drawnFrame_ = -1;  // the frame the picture shows
    bool paused_ = false;
    std::unique_ptr<storage::DataFolder> dataFolder_;
    std::unique_ptr<storage::Preferences> prefs_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<physics::World> physics_;
    std::unique_ptr<tween::Runner> tweens_;
    std::unique_ptr<input::Input> input_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<audio::Device> audio_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<Scene> scene_;  // last: its components use everything above
};

}  // namespace engine
