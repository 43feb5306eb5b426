#include "game/results/sliced_fill_image.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/render_context.h"
#include "engine/render/texture_cache.h"

namespace ui = engine::ui;

namespace {
ui::ImageDef Unsliced(ui::ImageDef def) {
    def.border = {};
    return def;
}
}  // namespace

SlicedFillImage::SlicedFillImage(ui::ImageDef def) : Image(Unsliced(def)), slices_(def.border) {}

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
    const ui::Rect r = VisibleRect(dc.frame.rect);
    if (r.w <= 0.5f || r.h <= 0.5f) return;
    // Rasterized at the whole element's size, so a running fill never asks for a new raster.
    const ui::ScreenPose whole = ui::PoseOf(dc.frame.rect, dc.frame.toScreen);
    const ui::ScreenPose part = ui::PoseOf(r, dc.frame.toScreen);
    engine::render::RenderContext& ctx = dc.ctx;
    const int w = std::max(1, static_cast<int>(std::ceil(whole.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(whole.height)));
    engine::render::TextureHandle tex = ctx.textures().Get(sprite(), w, h);
    if (!tex || !*tex) return;
    const engine::Vec2 native = nativeSize();
    const float kx = native.x > 0 ? tex->width() / native.x : 1;
    const float ky = native.y > 0 ? tex->height() / native.y : 1;
    const float sx = dc.frame.rect.w > 0 ? whole.width / dc.frame.rect.w : 1;
    const float sy = dc.frame.rect.h > 0 ? whole.height / dc.frame.rect.h : 1;
    const engine::render::Borders src{slices_.left * kx, slices_.top * ky, slices_.right * kx,
                                      slices_.bottom * ky};
    const engine::render::Borders dst{slices_.left * sx, slices_.top * sy, slices_.right * sx,
                                      slices_.bottom * sy};
    ctx.DrawNineSlice(*tex, part.box(), src, dst, color());
}

std::unique_ptr<engine::Component> SlicedFillImage::Clone() const {
    return std::make_unique<SlicedFillImage>(*this);
}
