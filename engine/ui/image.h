#pragma once
#include <string>

#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"

namespace engine::ui {

struct ImageDef {
    /// Art name under assets/art without extension ("ui/button_round"); empty draws a plain
    /// rectangle of `color` (backdrops, shields, bars).
    std::string sprite{};
    /// Colour tint and alpha multiplied onto the art.
    Color color = Color::White();
    /// Keep the art's aspect inside the rect instead of stretching it.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Auto;
    /// Visible part, 0..1 (with a fill method).
    float fillAmount = 1;
    /// Radial fills sweep clockwise as seen on screen.
    bool fillClockwise = true;
    /// Nine-slice borders in art pixels at the art's own size (reference pixels on screen);
    /// empty: the art stretches whole. Not combined with a fill.
    render::Borders border{};
    /// Takes pointer presses (see Graphic).
    bool raycastTarget = true;
};

/// A picture (or plain rectangle) filling its RectTransform. SVG art is rasterized at the pixel
/// size it is drawn at.
///
///     auto* bar = node.AddComponent<ui::Image>(ui::ImageDef{
///         .sprite = "ui/bar", .fillMethod = ui::FillMethod::Horizontal, .fillAmount = 0.3f});
class Image : public Behaviour<Image>, public Graphic {
public:
    Image() = default;
    explicit Image(ImageDef def);

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    const render::Borders& border() const { return border_; }
    void SetBorder(render::Borders b) { border_ = b; }

    /// The art's own size in pixels (SVG: its width and height), which is its size in reference
    /// pixels. Zero for a plain rectangle.
    Vec2 nativeSize() const;
    /// Sizes the RectTransform to the art's own size (the anchors are left as they are).
    void SetNativeSize();

    /// Where the picture goes in the element's local rect `rect` and which part of the texture
    /// it shows, after preserveAspect and a linear fill. Radial fills use RadialFill instead.
    ImageQuad VisibleQuad(const Rect& rect) const;

    void DrawUi(const UiDrawContext& dc) override;
    void AskArt(const Frame& frame, render::ArtAsks& out) const override;

private:
    Rect DrawRect(const Rect& rect) const;
    /// The raster asked for the picture drawn in `rect` (local, after DrawRect) by `toScreen`.
    render::ArtAsk RasterAsk(const Rect& rect, const Affine& toScreen) const;

    std::string sprite_;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Auto;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    render::Borders border_;
};

}  // namespace engine::ui
