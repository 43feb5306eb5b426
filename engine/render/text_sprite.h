#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "engine/scene/tintable.h"

namespace engine::render {

struct TextSpriteDef {
    std::string text{};
    /// Font size (em height) in world units at scale 1.
    float size = 0.3f;
    Color color = Color::White();
    bool bold = false;
    /// Where the node's position sits on the text: Left puts the text's left edge there, Top its
    /// top edge, and so on.
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

/// A text in the world (a floating "+10" over the cup), drawn at its node's position, rotation
/// and scale. The rendered text is cached, so a static text costs one draw per frame.
class TextSprite : public Behaviour<TextSprite>, public Drawable, public Tintable {
public:
    TextSprite() = default;
    explicit TextSprite(TextSpriteDef def);

    const std::string& text() const { return def_.text; }
    void SetText(std::string t) { def_.text = std::move(t); }
    float size() const { return def_.size; }
    void SetSize(float units) { def_.size = units; }
    bool bold() const { return def_.bold; }
    void SetBold(bool on) { def_.bold = on; }
    void SetAlignment(HAlign h, VAlign v);

    Color tint() const override { return def_.color; }
    void SetTint(Color c) override { def_.color = c; }

    void Draw(RenderContext& ctx) override;

private:
    TextSpriteDef def_;
};

}  // namespace engine::render
