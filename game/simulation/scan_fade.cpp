/*
 * Sets the node's alpha after the frame's updates from its height below the rim.
 */
#include "game/simulation/scan_fade.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/tintable.h"

void ScanFade::LateUpdate() {
    auto* tint = node().GetComponent<engine::Tintable>();
    if (!tint || !rim) return;
    const float below = rim->position().y - node().position().y;
    engine::Color c = tint->tint();
    // With fadeDistance 0.35, a bar 0.175 below the rim gets alpha 0.5.
    c.a = fadeDistance > 0 ? std::clamp(below / fadeDistance, 0.0f, 1.0f) : (below > 0 ? 1.f : 0.f);
    tint->SetTint(c);
}
