/*
 * Holds one drop's live flag, colour and fall speed. A mix request only stores its target and
 * raises a flag; the per-frame update caps the fall first, then moves the tint, and a recolour
 * cancels the fade.
 */
#include "game/simulation/liquid/metaball_particle.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"

void MetaballParticleClass::Awake() {
    if (!rb) rb = node().GetComponent<engine::physics::Body>();
    if (!sr) sr = node().GetComponent<engine::Tintable>();
}

void MetaballParticleClass::OnCloned(const engine::CloneMap& map) {
    // A copy must steer its own object, body and colour, never the template's.
    MObject = map.Map(MObject);
    // Assigned without Awake's null test, since a pointer copied from the template would pass it
    // and be kept.
    rb = node().GetComponent<engine::physics::Body>();
    sr = node().GetComponent<engine::Tintable>();
}

void MetaballParticleClass::SetActive(bool v) {
    _active = v;
    if (MObject) MObject->SetActive(v);
}

void MetaballParticleClass::OnChangeColor(engine::Color color, TypeColor type) {
    mixing = false;
    if (sr) sr->SetTint(color);
    curretTypeColor = type;
}

void MetaballParticleClass::OnMixColor(engine::Color color) {
    mixColor = color;
    mixing = true;
}

void MetaballParticleClass::VelocityLimiter() {
    if (!rb) return;
    engine::Vec2 v = rb->velocity();
    // Down is negative y: (1, -12) becomes (1, -8), and a rising drop is left alone.
    if (v.y < -kMaxFallSpeed) rb->SetVelocity({v.x, -kMaxFallSpeed});
}

void MetaballParticleClass::Update() {
    VelocityLimiter();
    if (!mixing || !sr) return;
    // Ten seconds of mixing bring t to 1, where the clamped factor puts the tint exactly on
    // mixColor.
    t += engine().time().deltaTime * kMixRate;
    // From the current colour each frame, so the fade eases out towards the mix.
    sr->SetTint(engine::Lerp(sr->tint(), mixColor, std::clamp(t, 0.0f, 1.0f)));
}

void MetaballParticleClass::OnContactBegin(engine::physics::Collider&,
                                           const std::string& otherTag) {
    if (otherTag == "Plane") SetActive(false);
}
