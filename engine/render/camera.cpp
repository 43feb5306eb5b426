/*
 * Maps between world units and screen pixels with one scale for both axes, taken from the screen
 * height, so a wider screen shows more world at the same size.
 */
#include "engine/render/camera.h"

#include <algorithm>

namespace engine::render {

// At least 1 each way: worldWidth and ScreenToWorld would divide by zero at height 0.
void Camera::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

float Camera::worldWidth() const {
    return worldHeight_ * static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(screenHeight_) / worldHeight_;
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const float ppu = pixelsPerUnit();
    return {screenWidth_ * 0.5f + (world.x - centre_.x) * ppu,
            screenHeight_ * 0.5f - (world.y - centre_.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    return {centre_.x + (screen.x - screenWidth_ * 0.5f) / ppu,
            centre_.y - (screen.y - screenHeight_ * 0.5f) / ppu};
}

}  // namespace engine::render
