/*
 * Draws a label by turning its laid-out frame into a posed box in window pixels and passing the
 * text to the render context.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/render_context.h"

namespace engine::ui {

Text::Text(TextDef def) : def_(std::move(def)) {
    color_ = def_.color;
    raycastTarget_ = def_.raycastTarget;
}

void Text::DrawUi(const UiDrawContext& dc) {
    if (def_.text.empty() || color_.a <= 0) return;
    ScreenPose pose = PoseOf(dc.frame.rect, dc.frame.toScreen);
    // Window pixels per reference pixel along the element's height: canvas and node scales.
    float s = std::hypot(dc.frame.toScreen.c, dc.frame.toScreen.d);
    if (s <= 0) return;
    render::TextStyle style;
    // Style sizes are window pixels: at a scale of 1.5, font size 40 becomes 60 and a minimum of
    // 28 becomes 42.
    style.sizePx = def_.fontSize * s;
    style.bold = def_.bold;
    style.color = DrawColor(dc);
    style.hAlign = def_.hAlign;
    style.vAlign = def_.vAlign;
    style.autoShrink = def_.bestFit;
    style.minSizePx = def_.minFontSize * s;
    style.wrap = def_.wrap;
    dc.ctx.DrawText(def_.text, pose.box(), style, pose.angleDeg);
}

}  // namespace engine::ui
