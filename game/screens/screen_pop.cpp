/*
 * Plays a node's scale entrance on enable and its exit through Leave; both first kill the node's
 * tweens, so one does not fight the other over the scale.
 */
#include "game/screens/screen_pop.h"

#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "engine/tween/tweens.h"

namespace tw = engine::tween;

namespace {
engine::Tintable* FirstTintable(engine::Node& n) {
    for (auto& c : n.components())
        if (auto* t = dynamic_cast<engine::Tintable*>(c.get())) return t;
    return nullptr;
}
}  // namespace

void ScreenPop::OnEnable() {
    engine::Node& n = node();
    tw::KillAll(n);
    if (fromScale != 1) {
        n.SetLocalScale(engine::Vec3::One() * fromScale);
        tw::ScaleTo(n, 1.0f, inSeconds).SetEase(tw::Ease::OutBack).Play();
    } else {
        n.SetLocalScale(engine::Vec3::One());
    }
    if (!fade) return;
    engine::Tintable* t = FirstTintable(n);
    if (!t) return;
    // Read only once: a later entrance may find the tint still part way through a fade and would
    // take that alpha as the goal.
    if (alpha_ < 0) alpha_ = t->tint().a;
    engine::Color c = t->tint();
    c.a = 0;
    t->SetTint(c);
    tw::FadeTo(*t, alpha_, inSeconds).SetTarget(&n).Play();
}

void ScreenPop::Leave(std::function<void()> then) {
    engine::Node& n = node();
    tw::KillAll(n);
    // Hidden already, perhaps by a parent: no tween, and `then` runs before Leave returns.
    if (!n.activeInHierarchy()) {
        n.SetActive(false);
        if (then) then();
        return;
    }
    tw::ScaleTo(n, fromScale, outSeconds)
        .SetEase(tw::Ease::InQuad)
        .OnComplete([&n, then = std::move(then)] {
            n.SetActive(false);
            n.SetLocalScale(engine::Vec3::One());
            if (then) then();
        })
        .Play();
}
