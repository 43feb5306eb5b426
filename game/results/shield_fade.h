#pragma once
#include "engine/scene/component.h"

/// Lifts the shield each time it is shown: the cover fades from opaque to clear, so the next
/// level appears without a hard cut, and then hides itself (through Shield::OnHide). Presses
/// are taken by the cover while it fades.
class ShieldFade : public engine::Behaviour<ShieldFade> {
public:
    /// Seconds from opaque to clear.
    float seconds = 0.4f;

    void OnEnable() override;
};
