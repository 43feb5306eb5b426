#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/tintable.h"

/// The colour of one liquid drop. Drops are never drawn one by one: the liquid drawable reads
/// this colour and paints all drops as one body.
class DropTint : public engine::Behaviour<DropTint>, public engine::Tintable {
public:
    DropTint() = default;
    explicit DropTint(engine::Color c) : color_(c) {}

    engine::Color tint() const override { return color_; }
    void SetTint(engine::Color c) override { color_ = c; }

private:
    engine::Color color_ = engine::Color::White();
};
