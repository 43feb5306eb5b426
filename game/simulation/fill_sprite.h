#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "engine/scene/tintable.h"

/// A world picture shown from the bottom up to `fillAmount` of its height (the pump's knot).
class FillSprite : public engine::Behaviour<FillSprite>,
                   public engine::render::Drawable,
                   public engine::Tintable {
public:
    FillSprite() = default;
    /// `size`: world units at scale 1, centred on the node.
    FillSprite(std::string art, engine::Vec2 size, int sortingLayer, int sortingOrder);

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);
    engine::Color tint() const override { return color_; }
    void SetTint(engine::Color c) override { color_ = c; }

    void Draw(engine::render::RenderContext& ctx) override;

private:
    std::string art_;
    engine::Vec2 size_{1, 1};
    float fillAmount_ = 1;
    engine::Color color_ = engine::Color::White();
};
