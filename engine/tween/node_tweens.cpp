/*
 * Builds tweens from two functions: one captures the start value when the tween starts, the other
 * writes the value for an eased progress. The two share their start state on the heap, since they
 * run long after the factory has returned. Plain interpolation goes through Value, punches through
 * Offset and shakes through Jolts and Draw, while fading a whole node keeps a list of its own.
 * Nodes and tints are held by reference and not owned, so they must outlive the last write.
 */
#include "engine/tween/node_tweens.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/tintable.h"

namespace engine::tween {

namespace {

// `from` is empty until the tween starts; every write then interpolates from that same start, so
// rounding does not build up from frame to frame. Callers spell out T because it cannot be deduced
// from a lambda.
template <class T>
Tween Value(std::function<T()> get, std::function<void(T)> set, T end, float seconds,
            Node* target) {
    auto from = std::make_shared<T>();
    return detail::MakeTween(
        seconds, [get = std::move(get), from] { *from = get(); },
        [set = std::move(set), from, end](float e) { set(Lerp(*from, end, e)); }, target);
}

// Casts sideways from the interface to the component that also implements it. A Tintable that is
// no Component gives null, and its tween then has no target for KillAll to match.
Node* NodeOf(Tintable& tint) {
    auto* c = dynamic_cast<Component*>(&tint);
    return c ? &c->node() : nullptr;
}

// The pointers are borrowed from the node's components and last only as long as those do.
std::vector<Tintable*> TintablesOf(const Node& node) {
    std::vector<Tintable*> out;
    for (auto& c : node.components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace

Tween MoveTo(Node& node, Vec3 world, float seconds) {
    return Value<Vec3>([&node] { return node.position(); },
                       [&node](Vec3 p) { node.SetPosition(p); }, world, seconds, &node);
}

Tween MoveX(Node& node, float worldX, float seconds) {
    return Value<float>([&node] { return node.position().x; },
                        [&node](float x) {
                            // Read again at each write, so MoveX and MoveY can run on one node
                            // together without undoing each other.
                            Vec3 p = node.position();
                            node.SetPosition({x, p.y, p.z});
                        },
                        worldX, seconds, &node);
}

Tween MoveY(Node& node, float worldY, float seconds) {
    return Value<float>([&node] { return node.position().y; },
                        [&node](float y) {
                            Vec3 p = node.position();
                            node.SetPosition({p.x, y, p.z});
                        },
                        worldY, seconds, &node);
}

Tween LocalMoveTo(Node& node, Vec3 local, float seconds) {
    return Value<Vec3>([&node] { return node.localPosition(); },
                       [&node](Vec3 p) { node.SetLocalPosition(p); }, local, seconds, &node);
}

Tween ScaleTo(Node& node, Vec3 scale, float seconds) {
    return Value<Vec3>([&node] { return node.localScale(); },
                       [&node](Vec3 s) { node.SetLocalScale(s); }, scale, seconds, &node);
}

Tween ScaleTo(Node& node, float scale, float seconds) {
    return ScaleTo(node, Vec3{scale, scale, scale}, seconds);
}

Tween RotateTo(Node& node, float worldDegrees, float seconds) {
    return Value<float>([&node] { return node.rotation(); },
                        [&node](float r) { node.SetRotation(r); }, worldDegrees, seconds, &node);
}

Tween LocalRotateTo(Node& node, float degrees, float seconds) {
    return Value<float>([&node] { return node.localRotation(); },
                        [&node](float r) { node.SetLocalRotation(r); }, degrees, seconds, &node);
}

Tween FadeTo(Tintable& tint, float alpha, float seconds) {
    return Value<float>([&tint] { return tint.tint().a; },
                        [&tint](float a) {
                            // Starting from the current colour keeps changes that others make to
                            // the other channels while the fade runs.
                            Color c = tint.tint();
                            c.a = a;
                            tint.SetTint(c);
                        },
                        alpha, seconds, NodeOf(tint));
}

// Writes alpha too, so next to a running FadeTo on the same tint the later write in a frame
// decides the alpha.
Tween ColorTo(Tintable& tint, Color color, float seconds) {
    return Value<Color>([&tint] { return tint.tint(); }, [&tint](Color c) { tint.SetTint(c); },
                        color, seconds, NodeOf(tint));
}

Tween FadeTo(Node& node, float alpha, float seconds) {
    // The two vectors run in parallel: `from[i]` is the starting alpha of `tints[i]`.
    struct State {
        std::vector<Tintable*> tints;
        std::vector<float> from;
    };
    auto s = std::make_shared<State>();
    return detail::MakeTween(
        seconds,
        [&node, s] {
            // The list is taken once, at the start: components added later are not faded, and
            // those found must live as long as the tween writes.
            s->tints = TintablesOf(node);
            s->from.clear();
            for (auto* t : s->tints) s->from.push_back(t->tint().a);
        },
        [s, alpha](float e) {
            for (size_t i = 0; i < s->tints.size(); ++i) {
                Color c = s->tints[i]->tint();
                // Each component starts from its own alpha, so fading 0.8 and 0.4 to 0 shows 0.4
                // and 0.2 at the halfway point.
                c.a = Lerp(s->from[i], alpha, e);
                s->tints[i]->SetTint(c);
            }
        },
        &node);
}

// Without a target, KillAll for a node cannot find this tween until one is set.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float seconds) {
    return Value<float>(std::move(get), std::move(set), end, seconds, nullptr);
}

Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds) {
    return Value<Vec3>(std::move(get), std::move(set), end, seconds, nullptr);
}

Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float seconds) {
    return Value<Color>(std::move(get), std::move(set), end, seconds, nullptr);
}

// ---- punches and shakes -------------------------------------------------------------------

namespace {

/// A swing that starts and ends at 0 and dies out linearly: `vibrato` half-waves.
float Swing(float t, int vibrato) {
    constexpr float kPi = 3.14159265358979f;
    return std::sin(t * static_cast<float>(vibrato > 0 ? vibrato : 1) * kPi) * (1 - t);
}

// Adds a displacement to the captured start value rather than to the current one, so displacements
// do not pile up. As `offset` is 0 at t = 1, the last write restores the start value.
template <class T>
Tween Offset(Node& node, std::function<T()> get, std::function<void(T)> set,
             std::function<T(float)> offset, float seconds) {
    auto from = std::make_shared<T>();
    Tween t = detail::MakeTween(
        seconds, [get = std::move(get), from] { *from = get(); },
        [set = std::move(set), from, offset = std::move(offset)](float e) {
            set(*from + offset(e));
        },
        &node);
    // The default ease would bend the time axis of a curve that already carries its own decay.
    t.SetEase(Ease::Linear);
    return t;
}

/// Random points, decaying, joined by straight lines; 0 at both ends.
struct Jolts {
    std::vector<Vec3> points;
    // Needs t in 0..1, which Linear ease provides. Twelve points make 11 segments, so t = 0.25
    // gives f = 2.75: three quarters of the way from point 2 to point 3.
    Vec3 At(float t) const {
        if (points.size() < 2) return {};
        float f = t * static_cast<float>(points.size() - 1);
        size_t i = static_cast<size_t>(f);
        // At t = 1 the index is that of the last point, which has no successor to interpolate
        // towards.
        if (i >= points.size() - 1) return points.back();
        return Lerp(points[i], points[i + 1], f - static_cast<float>(i));
    }
};

// Created empty and shared by the capture and write functions; Draw fills it when the tween
// starts.
std::shared_ptr<Jolts> MakeJolts() {
    return std::make_shared<Jolts>();
}

// Leaves n + 2 points, zero at both ends. Since the points are drawn at the start of the tween,
// its loops repeat the same jolts.
void Draw(Jolts& j, Random& random, float strength, int vibrato, bool planar) {
    int n = vibrato > 0 ? vibrato : 1;
    j.points.assign(1, Vec3{});
    for (int i = 1; i <= n; ++i) {
        // The first jolt has full strength and the last 1/n of it: with n = 4 the factors are 1,
        // 0.75, 0.5 and 0.25.
        float fade = 1 - static_cast<float>(i - 1) / static_cast<float>(n);
        if (planar) {
            Vec2 p = random.InsideUnitCircle();
            j.points.push_back(Vec3{p.x, p.y, 0} * (strength * fade));
        } else {
            // A single value is kept in x, where ShakeRotation reads it.
            j.points.push_back(Vec3{random.Range(-1.0f, 1.0f), 0, 0} * (strength * fade));
        }
    }
    j.points.push_back(Vec3{});
}

}  // namespace

// The punch is added to the scale, not multiplied: 0.2 on a scale of 1 with `vibrato` 10 peaks at
// 1.19.
Tween PunchScale(Node& node, Vec3 punch, float seconds, int vibrato) {
    return Offset<Vec3>(
        node, [&node] { return node.localScale(); }, [&node](Vec3 s) { node.SetLocalScale(s); },
        [punch, vibrato](float t) { return punch * Swing(t, vibrato); }, seconds);
}

Tween PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato) {
    return Offset<Vec3>(
        node, [&node] { return node.localPosition(); },
        [&node](Vec3 p) { node.SetLocalPosition(p); },
        [punch, vibrato](float t) { return punch * Swing(t, vibrato); }, seconds);
}

// With 20 degrees and a `vibrato` of 1, the midpoint is turned by 10 degrees, as the decay has
// halved the swing.
Tween PunchRotation(Node& node, float degrees, float seconds, int vibrato) {
    return Offset<float>(
        node, [&node] { return node.localRotation(); },
        [&node](float r) { node.SetLocalRotation(r); },
        [degrees, vibrato](float t) { return degrees * Swing(t, vibrato); }, seconds);
}

// Works on the local position, so a node whose parent moves is carried along while it shakes.
Tween ShakePosition(Node& node, float strength, float seconds, int vibrato) {
    auto jolts = MakeJolts();
    auto from = std::make_shared<Vec3>();
    Tween t = detail::MakeTween(
        seconds,
        [&node, jolts, from, strength, vibrato] {
            *from = node.localPosition();
            // Random numbers are drawn when the tween starts, so the order in which shakes start,
            // not the order of creation, decides which numbers each gets.
            Draw(*jolts, node.scene().engine().random(), strength, vibrato, true);
        },
        [&node, jolts, from](float e) { node.SetLocalPosition(*from + jolts->At(e)); }, &node);
    t.SetEase(Ease::Linear);
    return t;
}

Tween ShakeRotation(Node& node, float degrees, float seconds, int vibrato) {
    auto jolts = MakeJolts();
    auto from = std::make_shared<float>();
    Tween t = detail::MakeTween(
        seconds,
        [&node, jolts, from, degrees, vibrato] {
            *from = node.localRotation();
            Draw(*jolts, node.scene().engine().random(), degrees, vibrato, false);
        },
        [&node, jolts, from](float e) { node.SetLocalRotation(*from + jolts->At(e).x); }, &node);
    t.SetEase(Ease::Linear);
    return t;
}

}  // namespace engine::tween
