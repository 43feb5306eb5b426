// The frame loop, top to bottom. Physics runs at a fixed step from an accumulator, decoupled from
// the frame rate; everything else runs once per frame.
#include <chrono>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/world.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/tween/runner.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

/// Ms since `from`, which moves on to now.
double Lap(Clock::time_point& from) {
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - from).count();
    from = now;
    return ms;
}

}  // namespace

void Engine::RunFrame(float dt) {
    auto lap = Clock::now();
    if (!scene_->begun()) scene_->Begin();
    const bool paused = paused_;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = paused ? 0 : dt;
    time_.time += time_.deltaTime;
    time_.frameCount += 1;

    // 1. Input: the platform queued this frame's events; the UI takes its hits first.
    input_->BeginFrame();
    ui_->ProcessInput(*input_);
    scene_->RunStarts();
    if (time_.frameCount == 1) startup_.Mark("starts");
    costs_.input = Lap(lap);

    // 2. Fixed steps: FixedUpdate, the physics step and its contact callbacks.
    fixedAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    while (fixedAccumulator_ >= step - 1e-6) {
        fixedAccumulator_ -= step;
        scene_->RunFixedUpdate();
        physics_->Step(step);
        time_.fixedTime += step;
        time_.fixedStepCount += 1;
    }
    costs_.physics = Lap(lap);

    // 3. Frame work: Update, routines, LateUpdate, tweens.
    scene_->RunUpdate(paused);
    if (!paused) routines_->RunFramePass();
    scene_->RunLateUpdate(paused);
    if (!paused) tweens_->Advance(dt);
    costs_.update = Lap(lap);

    // 4. Draw, then the routines that wait for the end of the frame.
    if (renderer_ && !config_.drawOnDemand) {
        PrefetchFirstFrame();
        if (time_.frameCount == 1) startup_.Mark("updates, art asked");
        renderer_->Draw(*scene_);
        drawnFrame_ = time_.frameCount;
    }
    costs_.draw = Lap(lap);
    if (!paused) routines_->RunEndOfFramePass();
    input_->EndFrame();
    costs_.update += Lap(lap);
    if (time_.frameCount == 1) {
        startup_.Mark("frame end");
        log_.Info(startup_.Summary());
    }
}

void Engine::DrawNow() {
    if (!renderer_ || time_.frameCount == 0 || drawnFrame_ == time_.frameCount) return;
    // A lone frame shows everything at rest: exact rasters, no animation ladder.
    PrefetchFirstFrame();
    renderer_->textures().SetAllStill(true);
    renderer_->texts().SetAllStill(true);
    renderer_->Draw(*scene_);
    renderer_->textures().SetAllStill(false);
    renderer_->texts().SetAllStill(false);
    drawnFrame_ = time_.frameCount;
}

}  // namespace engine
