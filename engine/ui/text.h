#pragma once
#include <string>

#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct TextDef {
    std::string text{};
    /// Font size (em height) in reference pixels.
    float fontSize = 40;
    bool bold = false;
    Color color = Color::White();
    render::HAlign hAlign = render::HAlign::Center;
    render::VAlign vAlign = render::VAlign::Middle;
    /// Shrink the size (down to minFontSize) until the text fits its rect.
    bool bestFit = false;
    /// Smallest best-fit size, reference pixels.
    float minFontSize = 28;
    /// Break lines at spaces to fit the rect's width ('\n' always breaks).
    bool wrap = false;
    /// Labels let presses through to what is behind them by default.
    bool raycastTarget = false;
};

/// A label laid into its RectTransform (DejaVu Sans, or Sans Bold).
class Text : public Behaviour<Text>, public Graphic {
public:
    Text() = default;
    explicit Text(TextDef def);

    const std::string& text() const { return def_.text; }
    void SetText(std::string t) { def_.text = std::move(t); }
    float fontSize() const { return def_.fontSize; }
    void SetFontSize(float refPx) { def_.fontSize = refPx; }
    bool bold() const { return def_.bold; }
    void SetBold(bool on) { def_.bold = on; }
    void SetAlignment(render::HAlign h, render::VAlign v) {
        def_.hAlign = h;
        def_.vAlign = v;
    }
    bool bestFit() const { return def_.bestFit; }
    void SetBestFit(bool on, float minFontSize = 28) {
        def_.bestFit = on;
        def_.minFontSize = minFontSize;
    }
    void SetWrap(bool on) { def_.wrap = on; }

    void DrawUi(const UiDrawContext& dc) override;

private:
    TextDef def_;
};

}  // namespace engine::ui
