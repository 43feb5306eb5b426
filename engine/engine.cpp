/*
 * Builds the engine's parts in order, tears them down, and gets art made ahead of drawing. The
 * constructor opens the data folder before the log file and the preferences that live on it, and
 * makes the scene last. The art methods share one pattern: the renderer and the UI both add their
 * needs under a node to one ArtAsks, which goes to the textures in one call.
 */
#include "engine/engine.h"

#include <stdexcept>

#include "engine/audio/device.h"
#include "engine/input/input.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine_runner.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "engine/tween/runner.h"
#include "engine/ui/ui_system.h"

namespace engine {

// The other initialisers read config_, not the moved-from parameter; this works because config_ is
// declared before startup_ and random_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      startup_(config_.launched == StartupTimeline::Clock::time_point{}
                   ? StartupTimeline::Clock::now()
                   : config_.launched),
      random_(config_.seed) {
    startup_.Mark("sdl");
    dataFolder_ = std::make_unique<storage::DataFolder>(config_.dataDir, config_.exclusiveData,
                                                        config_.syncSavesBehind);
    // Another run owns the folder: leave its log and saves alone.
    if (dataFolder_->lockedOut()) throw std::runtime_error(dataFolder_->problem());
    log_.OpenFile(dataFolder_->path() + "/mixcup.log");
    if (!dataFolder_->problem().empty()) log_.Warning("data folder: " + dataFolder_->problem());
    if (!dataFolder_->recovered().empty()) log_.Info("data folder: " + dataFolder_->recovered());
    prefs_ = std::make_unique<storage::Preferences>(*dataFolder_);
    if (!prefs_->loadProblem().empty()) log_.Warning(prefs_->loadProblem());
    startup_.Mark("data");
    routines_ = std::make_unique<RoutineRunner>(time_);
    physics_ = std::make_unique<physics::World>(*this);
    tweens_ = std::make_unique<tween::Runner>();
    input_ = std::make_unique<input::Input>(*this);
    ui_ = std::make_unique<ui::UiSystem>(*this);
    audio_ = std::make_unique<audio::Device>(config_, log_, time_);
    startup_.Mark("audio");
    if (config_.withRenderer) renderer_ = std::make_unique<render::Renderer>(*this);
    // Marked even without a renderer, so the summary has the same steps in each run.
    startup_.Mark("window");
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    scene_.reset();  // components first, while the rooms they use still exist
}

void Engine::PrewarmArt(Node& root) {
    // Drawn only when asked (headless): a screenshot makes what it needs, nothing else is used.
    if (!renderer_ || config_.drawOnDemand) return;
    render::ArtAsks asks;
    renderer_->AskArt(root, true, asks);
    ui_->AskArt(root, true, asks);
    renderer_->textures().Prewarm(asks);
}

void Engine::PrewarmFade(Node& root) {
    if (!renderer_ || config_.drawOnDemand) return;
    render::ArtAsks asks;
    renderer_->AskArt(root, true, asks);
    ui_->AskArt(root, true, asks);
    renderer_->textures().Prewarm(asks);
    // Takes the same asks as the Prewarm above, which covers the plain rasters; this adds the
    // copies for blending.
    renderer_->PrepareFades(asks);
}

void Engine::PrefetchFirstFrame() {
    // drawnFrame_ is -1 until the first draw sets it, so later calls return here. Both callers
    // have already checked renderer_, which is used below without a test.
    if (drawnFrame_ >= 0) return;
    render::ArtAsks asks;
    renderer_->AskArt(scene_->root(), false, asks);
    ui_->AskArt(scene_->root(), false, asks);
    renderer_->textures().Prefetch(asks);
}

// The size is stored even without a renderer, because screenWidth and screenHeight read it from
// config_.
void Engine::Resize(int width, int height) {
    config_.width = width;
    config_.height = height;
    if (renderer_) renderer_->Resize(width, height);
}

}  // namespace engine
