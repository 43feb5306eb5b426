/*
 * Draws a linear fill by nine-slicing the art into a shortened rectangle. The constructor
 * withholds the borders from the base image and keeps them here, and both drawing and art requests
 * fall back to the base when the fill is not linear or when borders or sprite are missing. AskArt
 * and DrawSliced size their raster through the same SliceAsk, so the art asked for ahead is the
 * art that drawing fetches.
 */
#include "game/results/sliced_fill_image.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/ui_system.h"

namespace ui = engine::ui;

namespace {
ui::ImageDef Unsliced(ui::ImageDef def) {
    def.border = {};
    return def;
}
}  // namespace

// Unsliced changes its own copy, so def still holds the borders when slices_ is set after the
// base.
SlicedFillImage::SlicedFillImage(ui::ImageDef def) : Image(Unsliced(def)), slices_(def.border) {}

// The fill is clamped to 0 to 1, and a method that is not linear gives the whole rect back. For x
// 10, width 200 and a fill of 0.25 the width becomes 50: origin Right moves x to 210 - 50 = 160,
// any other origin leaves it at 10.
ui::Rect SlicedFillImage::VisibleRect(const ui::Rect& rect) const {
    const float k = std::clamp(fillAmount(), 0.0f, 1.0f);
    ui::Rect r = rect;
    switch (fillMethod()) {
        case ui::FillMethod::Horizontal:
            r.w = rect.w * k;
            if (fillOrigin() == ui::FillOrigin::Right) r.x = rect.xMax() - r.w;
            break;
        case ui::FillMethod::Vertical:
            r.h = rect.h * k;
            if (fillOrigin() == ui::FillOrigin::Top) r.y = rect.yMax() - r.h;
            break;
        default:
            break;
    }
    return r;
}

void SlicedFillImage::DrawUi(const ui::UiDrawContext& dc) {
    const bool linear =
        fillMethod() == ui::FillMethod::Horizontal || fillMethod() == ui::FillMethod::Vertical;
    if (!linear || slices_.empty() || sprite().empty()) {
        Image::DrawUi(dc);
        return;
    }
    if (color().a <= 0) return;
    // White leaves the track untinted, while the image's alpha still fades it together with the
    // fill.
    if (!track_.empty()) DrawSliced(dc, track_, dc.frame.rect, {1, 1, 1, color().a});
    const ui::Rect r = VisibleRect(dc.frame.rect);
    if (r.w > 0.5f && r.h > 0.5f) DrawSliced(dc, sprite(), r, DrawColor(dc));
}

namespace {

// Sliced art is rasterized in its own shape at the screen's scale, whatever the fill.
engine::render::ArtAsk SliceAsk(const std::string& art, engine::Vec2 native, const ui::Rect& whole,
                                const engine::Affine& toScreen) {
    const ui::ScreenPose pose = ui::PoseOf(whole, toScreen);
    // Each side is rounded up and kept at 1 or more, so a collapsed element does not ask for an
    // empty raster.
    const engine::Vec2 size = ui::SliceRasterSize(native, whole, pose.width, pose.height);
    return {art, std::max(1, static_cast<int>(std::ceil(size.x))),
            std::max(1, static_cast<int>(std::ceil(size.y)))};
}

}  // namespace

void SlicedFillImage::AskArt(const ui::Frame& frame, engine::render::ArtAsks& out) const {
    const bool linear =
        fillMethod() == ui::FillMethod::Horizontal || fillMethod() == ui::FillMethod::Vertical;
    if (!linear || slices_.empty() || sprite().empty()) {
        Image::AskArt(frame, out);
        return;
    }
    for (const std::string* art : {&track_, &sprite()})
        if (!art->empty())
            out.push_back(SliceAsk(*art, engine().ui().ArtSize(*art), frame.rect, frame.toScreen));
}

void SlicedFillImage::DrawSliced(const ui::UiDrawContext& dc, const std::string& art,
                                 const ui::Rect& part, engine::Color color) const {
    // Rasterized in the art's own shape at the screen's scale, whatever the fill, so a running
    // fill never asks for a new raster and the caps stay sharp on a short part.
    const ui::Rect& whole = dc.frame.rect;
    const ui::ScreenPose wholePose = ui::PoseOf(whole, dc.frame.toScreen);
    const ui::ScreenPose partPose = ui::PoseOf(part, dc.frame.toScreen);
    engine::render::RenderContext& ctx = dc.ctx;
    const engine::Vec2 native = dc.engine.ui().ArtSize(art);
    const engine::render::ArtAsk ask = SliceAsk(art, native, whole, dc.frame.toScreen);
    engine::render::TextureHandle tex = ctx.textures().Get(ask.name, ask.width, ask.height);
    if (!tex || !*tex) return;
    // The borders are in the art's native units and need two scales: kx and ky lead to texture
    // pixels, sx and sy to screen pixels. A left border of 20 on art 100 wide is 40 in a texture
    // 200 wide, and 60 on an element 50 wide that covers 150 on screen. Both scales come from the
    // whole element, not the part, so the caps keep their size as the fill moves.
    const float kx = native.x > 0 ? static_cast<float>(tex->width()) / native.x : 1;
    const float ky = native.y > 0 ? static_cast<float>(tex->height()) / native.y : 1;
    const float sx = whole.w > 0 ? wholePose.width / whole.w : 1;
    const float sy = whole.h > 0 ? wholePose.height / whole.h : 1;
    const engine::render::Borders src{slices_.left * kx, slices_.top * ky, slices_.right * kx,
                                      slices_.bottom * ky};
    const engine::render::Borders dst{slices_.left * sx, slices_.top * sy, slices_.right * sx,
                                      slices_.bottom * sy};
    ctx.DrawNineSlice(*tex, partPose.box(), src, dst, color);
}

std::unique_ptr<engine::Component> SlicedFillImage::Clone() const {
    return std::make_unique<SlicedFillImage>(*this);
}
