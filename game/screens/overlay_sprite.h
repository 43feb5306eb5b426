#pragma once
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/tintable.h"

namespace engine::render {
class Renderer;
}

/// A world-placed picture drawn over the interface (flying coins, sparkles), so an effect that
/// travels from the play field into the coin counter stays visible above every panel. Drawn at
/// its node's world position, rotation and scale while its node is active.
class OverlaySprite : public engine::Behaviour<OverlaySprite>, public engine::Tintable {
public:
    OverlaySprite() = default;
    /// `size` in world units at scale 1.
    OverlaySprite(std::string art, engine::Vec2 size, engine::Color color = engine::Color::White())
        : art_(std::move(art)), size_(size), color_(color) {}
    OverlaySprite(const OverlaySprite& o)
        : Behaviour<OverlaySprite>(o), art_(o.art_), size_(o.size_), color_(o.color_) {}
    ~OverlaySprite() override;

    const std::string& art() const { return art_; }
    engine::Vec2 size() const { return size_; }
    engine::Color tint() const override { return color_; }
    void SetTint(engine::Color c) override { color_ = c; }

    void OnEnable() override;
    void OnDisable() override;

    /// Draw order among overlays: above the interface canvas (order 0).
    static constexpr int kOverlayOrder = 100;

private:
    void Unhook();
    std::string art_;
    engine::Vec2 size_;
    engine::Color color_ = engine::Color::White();
    int overlayId_ = 0;
    engine::render::Renderer* hookedOn_ = nullptr;
};
