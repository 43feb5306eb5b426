#pragma once
#include "engine/core/math.h"
#include "engine/render/types.h"

namespace engine::render {

/// How a text is laid out in its box.
struct TextStyle {
    /// Font size in screen pixels (the em height).
    float sizePx = 32;
    /// DejaVu Sans Bold instead of DejaVu Sans.
    bool bold = false;
    /// Text colour with alpha.
    Color color = Color::White();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    /// Shrink the size (down to minSizePx) until the text fits its box.
    bool autoShrink = false;
    /// Smallest size auto-shrink goes to, in pixels.
    float minSizePx = 10;
    /// Break lines at spaces to fit the box width ('\n' always breaks).
    bool wrap = false;
};

}  // namespace engine::render
