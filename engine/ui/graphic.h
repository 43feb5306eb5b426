#pragma once
#include "engine/core/math.h"
#include "engine/render/art_ask.h"
#include "engine/scene/tintable.h"
#include "engine/ui/layout.h"

namespace engine {
class Engine;
namespace render {
class RenderContext;
}
}  // namespace engine

namespace engine::ui {

/// What a UI element gets to draw itself with, valid during one draw.
struct UiDrawContext {
    render::RenderContext& ctx;
    Engine& engine;
    /// The element's laid-out frame.
    const Frame& frame;
    /// Brightness of the colour (1: as set; below 1 under a held button).
    float shade = 1;
    /// Opacity factor (below 1 under a disabled button).
    float alpha = 1;
};

/// Something the canvas draws (images, texts), mixed into a component next to
/// `engine::Behaviour<T>`. A graphic with `raycastTarget` set takes pointer presses over its
/// rect: the press goes to the nearest Button on the way up from it, and nothing behind it
/// (another canvas or an earlier sibling) gets it.
class Graphic : public Tintable {
public:
    Color tint() const override { return color_; }
    void SetTint(Color c) override { color_ = c; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    virtual void DrawUi(const UiDrawContext& dc) = 0;
    /// Adds the art DrawUi would ask the texture cache for in `frame`, shown or not, so it can
    /// be made before it is needed. None by default (texts, plain rectangles).
    virtual void AskArt(const Frame& frame, render::ArtAsks& out) const { (void)frame, (void)out; }

    /// The colour to draw with in `dc`: the graphic's own, shaded.
    Color DrawColor(const UiDrawContext& dc) const {
        return {color_.r * dc.shade, color_.g * dc.shade, color_.b * dc.shade, color_.a * dc.alpha};
    }

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
