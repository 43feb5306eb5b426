#pragma once
#include "engine/core/math.h"

namespace engine::render {

/// The world camera: orthographic, showing `worldHeight` world units (metres) of height centred
/// on `centre`, +y up. The visible width follows the screen aspect: worldHeight × width/height
/// (5.625 units at 9:16 with the default height of 10).
///
/// Screen coordinates are pixels from the top-left corner of the screen, y down; the pixel (i, j)
/// covers [i, i+1) × [j, j+1), so the screen centre is (width/2, height/2).
class Camera {
public:
    Camera() = default;
    Camera(int screenWidth, int screenHeight) { SetScreenSize(screenWidth, screenHeight); }

    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    /// Visible world height in world units (10 by default).
    float worldHeight() const { return worldHeight_; }
    void SetWorldHeight(float units) { worldHeight_ = units; }
    /// Visible world width in world units: worldHeight × aspect.
    float worldWidth() const;
    /// World point shown at the screen centre.
    Vec2 centre() const { return centre_; }
    void SetCentre(Vec2 c) { centre_ = c; }

    /// Screen pixels per world unit (screenHeight / worldHeight).
    float pixelsPerUnit() const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;

private:
    int screenWidth_ = 540, screenHeight_ = 960;
    float worldHeight_ = 10;
    Vec2 centre_;
};

}  // namespace engine::render
