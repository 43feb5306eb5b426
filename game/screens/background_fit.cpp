#include "game/screens/background_fit.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"

namespace {
// The world camera's view height when there is no renderer to ask (world units).
constexpr float kViewHeight = 10;
}  // namespace

// The height grows only when the screen is wider than the art. With a view 10 high and art of
// 0.5625, a 3:4 screen needs max(10, 10 * 0.75 / 0.5625) = 13.33 high and 7.5 wide; a 9:16 screen
// keeps 5.625 by 10. A zero height counts as a square screen.
engine::Vec2 BackgroundFit::CoverSize(int width, int height, float viewHeight, float artAspect) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const float h = std::max(viewHeight, viewHeight * aspect / artAspect);
    return {h * artAspect, h};
}

void BackgroundFit::LateUpdate() {
    // Compares pixel sizes only: changing artAspect or the camera's height alone does not refit.
    if (engine().screenWidth() != width_ || engine().screenHeight() != height_) Fit();
}

void BackgroundFit::Fit() {
    engine::Engine& e = engine();
    // Noted before the sprite is looked up, so a node without one doesn't retry each frame.
    width_ = e.screenWidth();
    height_ = e.screenHeight();
    const float view = e.renderer() ? e.renderer()->camera().worldHeight() : kViewHeight;
    if (auto* sprite = node().GetComponent<engine::render::Sprite>())
        sprite->SetSize(CoverSize(width_, height_, view, artAspect));
}
