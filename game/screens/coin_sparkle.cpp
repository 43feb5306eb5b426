/*
 * Throws the node's children outward as a short burst and hides them again. Play resets each child
 * and gives it its own sequence of move, scale and fade; Stop cuts all of that short. The children
 * are reused from burst to burst, so each Play has to undo what the last one left: running tweens,
 * position, scale and alpha.
 */
#include "game/screens/coin_sparkle.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/engine.h"
#include "engine/scene/tintable.h"
#include "engine/tween/tweens.h"

namespace tw = engine::tween;

void CoinSparkle::Play() {
    // Counted before the check for children, so a call on a childless node still raises plays().
    ++plays_;
    engine::Node& self = node();
    const int n = self.childCount();
    if (n == 0) return;
    engine::Random& rnd = engine().random();
    const float step = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        engine::Node* glint = self.GetChild(i);
        // Tweens left from an earlier burst would go on writing to the glint after the reset
        // below, so they go first.
        tw::KillAll(*glint);
        glint->SetLocalPosition({0, 0, 0});
        glint->SetLocalScale(engine::Vec3::One() * 0.3f);
        glint->SetActive(true);
        // Even spacing with some jitter: with 8 children the step is 45, so child 2 flies at 90
        // degrees give or take 15.
        const float deg = step * static_cast<float>(i) + rnd.Range(-15.0f, 15.0f);
        const float reach = radius * rnd.Range(0.7f, 1.0f);
        const engine::Vec3 out{std::cos(deg * engine::kDegToRad) * reach,
                               std::sin(deg * engine::kDegToRad) * reach, 0};
        tw::Sequence seq(engine());
        // With `seconds` at 0.4 the move takes the whole 0.4 s, the growth the first 0.16 s, the
        // shrink runs from 0.16 s and the fade from 0.2 s, so all are over at 0.4 s.
        seq.Append(tw::LocalMoveTo(*glint, out, seconds).SetEase(tw::Ease::OutCubic))
            .Join(tw::ScaleTo(*glint, 1.0f, seconds * 0.4f).SetEase(tw::Ease::OutBack))
            .Insert(seconds * 0.4f, tw::ScaleTo(*glint, 0.2f, seconds * 0.6f))
            .Insert(seconds * 0.5f, tw::FadeTo(*glint, 0.0f, seconds * 0.5f))
            .OnComplete([glint] {
                glint->SetActive(false);
                glint->SetLocalScale(engine::Vec3::One());
            })
            .Play();
        // The fade above leaves the glint clear; bring it back for this burst.
        for (auto& c : glint->components())
            if (auto* t = dynamic_cast<engine::Tintable*>(c.get())) {
                engine::Color col = t->tint();
                col.a = 1;
                t->SetTint(col);
            }
    }
}

void CoinSparkle::Stop() {
    engine::Node& self = node();
    for (int i = 0; i < self.childCount(); ++i) {
        engine::Node* glint = self.GetChild(i);
        // The glint is hidden and rescaled by hand here, as its sequence no longer runs to its
        // end. Its alpha may stay low until the next Play restores it.
        tw::KillAll(*glint);
        glint->SetActive(false);
        glint->SetLocalScale(engine::Vec3::One());
    }
}
