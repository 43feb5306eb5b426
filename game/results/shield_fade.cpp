/*
 * Runs one fade each time the node is enabled and ends in Lift, at once if no component can be
 * tinted.
 */
#include "game/results/shield_fade.h"

#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "engine/tween/tweens.h"
#include "game/simulation/shield.h"

namespace tw = engine::tween;

namespace {
void Lift(engine::Node& n) {
    if (auto* shield = n.GetComponent<Shield>())
        shield->OnHide();
    else
        n.SetActive(false);
}
}  // namespace

void ShieldFade::OnEnable() {
    engine::Node& n = node();
    // The fade below is targeted at the node, so this stops one left from an earlier showing
    // before its completion could lift the new one early.
    tw::KillAll(n);
    engine::Tintable* cover = nullptr;
    for (auto& c : n.components())
        if ((cover = dynamic_cast<engine::Tintable*>(c.get()))) break;
    if (!cover) {
        Lift(n);
        return;
    }
    engine::Color opaque = cover->tint();
    opaque.a = 1;
    cover->SetTint(opaque);
    tw::FadeTo(*cover, 0, seconds)
        .SetEase(tw::Ease::InQuad)
        .SetTarget(&n)
        .OnComplete([&n] { Lift(n); })
        .Play();
}
