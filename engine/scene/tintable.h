#pragma once
#include "engine/core/math.h"

namespace engine {

/// Anything drawn with a colour (sprites, UI images, texts). Tweens and clips change colour and
/// alpha through it without knowing what they tint.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void SetTint(Color c) = 0;
};

}  // namespace engine
