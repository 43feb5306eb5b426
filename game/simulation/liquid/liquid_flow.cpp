#include "game/simulation/liquid/liquid_flow.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"
#include "game/simulation/liquid/cup_walls.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_surface.h"
#include "game/simulation/liquid/metaball_particle.h"

namespace {
// A spray over the whole screen must not make a huge grid: cells grow instead.
constexpr int kMaxCells = 1 << 14;
// Metres per second downwards: a drop this fast is still falling in the stream.
constexpr float kFalling = 2.0f;
// Metres in one step: the cup was placed, not moved.
constexpr float kCupJump = 0.5f;
// Seconds over which a drop's speed is averaged to tell a calm pile.
constexpr float kCalmTime = 0.2f;
// Body radii either side of a drop's centre that it covers of the surface.
constexpr float kSurfaceReach = 1.5f;
// The surface's height where there is none.
constexpr float kNoSurface = -1e30f;
// Body radii: the width of a bin of the surface.
constexpr float kSurfaceBin = 0.5f;
// The average speed a drop starts with (m/s): far from calm.
constexpr float kUnsettled = 1.0f;
// Metres per second: a piece (or the cup) moving faster keeps the pile it touches awake.
constexpr float kRestingBody = 0.05f;
// Metres: how far from its centre a piece's edge is, to tell its turning as a speed.
constexpr float kPieceSize = 0.5f;
}  // namespace

void LiquidFlow::FixedUpdate() {
    Step(engine().time().fixedDeltaTime);
}

bool LiquidFlow::InFlight(engine::Vec2 p, engine::Vec2 v) const {
    (void)p;
    return v.y < -kFalling;
}

void LiquidFlow::Gather(float dt) {
    drops_.clear();
    if (!spawner) return;
    const engine::Vec2 gravity = engine().physics().gravity();
    const auto& particles = spawner->particles();
    for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
        MetaballParticleClass* d = particles[static_cast<size_t>(i)];
        if (!d || !d->Active() || !d->rb || !d->node().activeInHierarchy()) continue;
        // Relaxing where the drops will be after the step, not where they are, keeps a stiff
        // liquid from ringing. A sleeping drop stays where it is.
        const engine::Vec3 p = d->node().position();
        const bool awake = d->rb->isAwake();
        const engine::Vec2 v = awake ? d->rb->velocity() : engine::Vec2{};
        const engine::Vec2 next = awake ? v + gravity * dt : engine::Vec2{};
        drops_.push_back(
            {engine::Vec2{p.x, p.y} + next * dt, v, {}, i, awake, InFlight({p.x, p.y}, v)});
    }
    if (drops_.empty()) return;
    // Every drop of the store has the template's size.
    const engine::Node& first = particles[static_cast<size_t>(drops_[0].index)]->node();
    const engine::Vec3 s = first.lossyScale();
    float r = 0.1f;
    if (auto* c = first.GetComponent<engine::physics::CircleCollider>()) r = c->radius();
    radius_ = r * std::max(std::fabs(s.x), std::fabs(s.y));
}

void LiquidFlow::FindPairs(float h) {
    pairs_.clear();
    float minX = drops_[0].p.x, maxX = minX, minY = drops_[0].p.y, maxY = minY;
    for (const Drop& d : drops_) {
        minX = std::min(minX, d.p.x), maxX = std::max(maxX, d.p.x);
        minY = std::min(minY, d.p.y), maxY = std::max(maxY, d.p.y);
    }
    float cell = h;
    int nx = 0, ny = 0;
    for (;;) {
        nx = static_cast<int>((maxX - minX) / cell) + 1;
        ny = static_cast<int>((maxY - minY) / cell) + 1;
        if (static_cast<long>(nx) * ny <= kMaxCells) break;
        cell *= 2;
    }
    auto cellOf = [&](engine::Vec2 p) {
        const int cx = std::min(nx - 1, static_cast<int>((p.x - minX) / cell));
        const int cy = std::min(ny - 1, static_cast<int>((p.y - minY) / cell));
        return cy * nx + cx;
    };
    // Counting sort of the drops into their cells.
    cellStart_.assign(static_cast<size_t>(nx * ny + 1), 0);
    for (const Drop& d : drops_) ++cellStart_[static_cast<size_t>(cellOf(d.p)) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellDrops_.resize(drops_.size());
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < static_cast<int>(drops_.size()); ++i)
        cellDrops_[static_cast<size_t>(
            fill[static_cast<size_t>(cellOf(drops_[static_cast<size_t>(i)].p))]++)] = i;

    const float h2 = h * h;
    for (int i = 0; i < static_cast<int>(drops_.size()); ++i) {
        const engine::Vec2 p = drops_[static_cast<size_t>(i)].p;
        const int c = cellOf(p), cx = c % nx, cy = c / nx;
        for (int y = std::max(0, cy - 1); y <= std::min(ny - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(nx - 1, cx + 1); ++x) {
                const int k = y * nx + x;
                for (int s = cellStart_[static_cast<size_t>(k)];
                     s < cellStart_[static_cast<size_t>(k) + 1]; ++s) {
                    const int j = cellDrops_[static_cast<size_t>(s)];
                    if (j <= i) continue;
                    const engine::Vec2 d = drops_[static_cast<size_t>(j)].p - p;
                    const float r2 = d.x * d.x + d.y * d.y;
                    if (r2 >= h2 || r2 < 1e-12f) continue;
                    const float r = std::sqrt(r2);
                    pairs_.push_back({i, j, 1 - r / h, d * (1 / r)});
                }
            }
    }
}

bool LiquidFlow::InSurface(size_t i) const {
    // Crowded, or resting on a drop: the top of a column standing at the wall has only one or
    // two neighbours, and left out it would never be pushed off.
    return neighbours_[i] >= def_.supportedNeighbours ||
           (neighbours_[i] > 0 && !drops_[i].inFlight);
}

void LiquidFlow::Level(float dt, engine::Vec2 gravity) {
    const float g = gravity.Length();
    if (def_.levelling <= 0 || g < 1e-3f) return;
    const engine::Vec2 down = gravity * (1 / g), across{-down.y, down.x};
    // The surface in narrow bins across gravity, sampled at each drop's own place and one drop
    // either side of it: bins a drop wide would let a column one drop wide straddle two of
    // them and read as a level plateau, and it would stand at the wall for ever.
    const float width = radius_ * kSurfaceBin;
    const float reach = kSurfaceReach * radius_;
    const float span = 2 * radius_;
    // Spanning the resting drops only: a spill still falling far off must not shift the bins
    // under a pile at rest, changing the pushes that would wake it.
    float lo = 1e30f, hi = -1e30f;
    for (size_t i = 0; i < drops_.size(); ++i) {
        if (neighbours_[i] < def_.supportedNeighbours) continue;
        const float u = drops_[i].p.x * across.x + drops_[i].p.y * across.y;
        lo = std::min(lo, u), hi = std::max(hi, u);
    }
    if (lo > hi) return;
    lo -= reach, hi += reach;
    const int bins = std::min(16384, static_cast<int>((hi - lo) / width) + 1);
    binTop_.assign(static_cast<size_t>(bins), kNoSurface);
    auto binAt = [&](float u) { return static_cast<int>(std::floor((u - lo) / width)); };
    // A drop stands for the surface across its own width, to the height of its edge there:
    // the top row's drops sit further apart than they are wide, and a gap between two of them
    // that took the row below as its top would read as a dip that flickers as they move, and
    // kicks the pile on and off for ever.
    for (size_t i = 0; i < drops_.size(); ++i) {
        if (!InSurface(i)) continue;
        const float up = -(drops_[i].p.x * down.x + drops_[i].p.y * down.y);
        const float u = drops_[i].p.x * across.x + drops_[i].p.y * across.y;
        const int first = std::max(0, binAt(u - reach));
        const int last = std::min(bins - 1, binAt(u + reach));
        for (int b = first; b <= last; ++b) {
            const float off = lo + (static_cast<float>(b) + 0.5f) * width - u;
            if (std::fabs(off) > reach) continue;
            float& top = binTop_[static_cast<size_t>(b)];
            top = std::max(top, up + std::sqrt(reach * reach - off * off) - reach);
        }
    }
    // An empty bin is a wall or a gap, not a drop in the surface.
    auto topAt = [&](float u) {
        const int b = binAt(u);
        return b >= 0 && b < bins ? binTop_[static_cast<size_t>(b)] : kNoSurface;
    };
    const float push = def_.levelling * g * dt;
    for (size_t i = 0; i < drops_.size(); ++i) {
        if (!InSurface(i)) continue;
        const float u = drops_[i].p.x * across.x + drops_[i].p.y * across.y;
        const float here = topAt(u), left = topAt(u - span), right = topAt(u + span);
        float slope = 0;
        if (left > kNoSurface && right > kNoSurface)
            slope = (right - left) / (2 * span);
        else if (left > kNoSurface)
            slope = (here - left) / span;
        else if (right > kNoSurface)
            slope = (right - here) / span;
        // The ripple of a surface of round drops is no slope: pushing on it never lets the
        // liquid rest. A step a drop high beside it is, even where the slope across it is
        // half that: the drops at its foot make room for the drop standing on it.
        float step = std::fabs(slope);
        if (left > kNoSurface) step = std::max(step, std::fabs(here - left) / span);
        if (right > kNoSurface) step = std::max(step, std::fabs(right - here) / span);
        if (step < def_.levelSlack) slope = 0;
        slope = std::clamp(slope, -1.0f, 1.0f);
        drops_[i].nudge = drops_[i].nudge - across * (push * slope);
    }
}

void LiquidFlow::Step(float dt) {
    TrackCup();
    Gather(dt);
    if (drops_.size() < 2 || dt <= 0) return;
    // A pile asleep throughout stays as it is until something wakes a drop of it (a contact,
    // a tilt, a drop poured): nothing here can have changed.
    if (std::none_of(drops_.begin(), drops_.end(), [](const Drop& d) { return d.awake; })) return;
    const float h = def_.reach * radius_;
    FindPairs(h);

    // Viscosity: neighbours closing in on each other lose some of that speed, which calms the
    // splash and keeps the flow smooth.
    for (const Pair& pr : pairs_) {
        Drop& a = drops_[static_cast<size_t>(pr.a)];
        Drop& b = drops_[static_cast<size_t>(pr.b)];
        const engine::Vec2 va = a.v + a.nudge, vb = b.v + b.nudge;
        const float u = (va.x - vb.x) * pr.normal.x + (va.y - vb.y) * pr.normal.y;
        float impulse = 0;
        if (u > 0)
            impulse =
                std::min(u, dt * pr.q * (def_.viscosity * u + def_.viscosityQuadratic * u * u));
        else
            impulse = std::max(u, dt * pr.q * def_.separationViscosity * u);
        a.nudge = a.nudge - pr.normal * (impulse / 2);
        b.nudge = b.nudge + pr.normal * (impulse / 2);
    }

    // Density relaxation: a drop with more neighbours than at rest pushes them away, so a
    // heap spreads sideways until the surface is flat.
    density_.assign(drops_.size(), 0);
    nearDensity_.assign(drops_.size(), 0);
    neighbours_.assign(drops_.size(), 0);
    for (const Pair& pr : pairs_) {
        ++neighbours_[static_cast<size_t>(pr.a)], ++neighbours_[static_cast<size_t>(pr.b)];
        const float q2 = pr.q * pr.q, q3 = q2 * pr.q;
        density_[static_cast<size_t>(pr.a)] += q2;
        density_[static_cast<size_t>(pr.b)] += q2;
        nearDensity_[static_cast<size_t>(pr.a)] += q3;
        nearDensity_[static_cast<size_t>(pr.b)] += q3;
    }
    for (const Pair& pr : pairs_) {
        const size_t a = static_cast<size_t>(pr.a), b = static_cast<size_t>(pr.b);
        // The stream is poured with its drops close together: pushed apart like the liquid in
        // the glass, it would fork into ropes and splash. It is liquid once it lands.
        if (drops_[a].inFlight || drops_[b].inFlight) continue;
        const float crowding = density_[a] + density_[b] - 2 * def_.restDensity;
        const float pressure = def_.stiffness * std::clamp(crowding, 0.0f, def_.maxCrowding);
        const float nearPressure = def_.nearStiffness * (nearDensity_[a] + nearDensity_[b]);
        const float push = 0.5f * dt * (pressure * pr.q + nearPressure * pr.q * pr.q);
        drops_[a].nudge = drops_[a].nudge - pr.normal * push;
        drops_[b].nudge = drops_[b].nudge + pr.normal * push;
    }

    Level(dt, engine().physics().gravity());

    if (Rest(dt)) return;
    Apply(dt);
}

bool LiquidFlow::Rest(float dt) {
    const auto& particles = spawner->particles();
    if (calm_.size() != particles.size()) calm_.assign(particles.size(), kUnsettled);
    // A drop poured again starts unsettled.
    for (size_t i = 0; i < particles.size(); ++i)
        if (!particles[i] || !particles[i]->Active()) calm_[i] = kUnsettled;
    if (def_.restSpeed <= 0) return false;
    // Only the pile counts: a stray drop falling past the glass or rolling off its rim is no
    // part of it (and keeps itself awake).
    const float blend = 1 - std::exp(-dt / kCalmTime);
    bool calm = true;
    float sum = 0;
    int pile = 0;
    for (size_t i = 0; i < drops_.size(); ++i) {
        const Drop& d = drops_[i];
        float& speed = calm_[static_cast<size_t>(d.index)];
        speed += (d.v.Length() - speed) * blend;
        if (neighbours_[i] < def_.supportedNeighbours) continue;
        sum += speed, ++pile;
        calm = calm && !d.inFlight && speed < def_.restSpeedEach;
    }
    calm = calm && pile > 0 && sum < def_.restSpeed * static_cast<float>(pile);
    restingFor_ = calm ? restingFor_ + dt : 0;
    if (restingFor_ < def_.restTime) return false;
    // Only a level surface rests: a slant or a heap still has to flow. Level across gravity,
    // not the glass: a phone held tilted leaves the liquid at rest at a slant in the glass.
    float lo = 1e30f, hi = -1e30f;
    for (const auto& top :
         LiquidSurface(*spawner, spawner->cupInside, 8, engine().physics().gravity()))
        if (top) lo = std::min(lo, *top), hi = std::max(hi, *top);
    if (hi > lo && hi - lo > def_.restSpread * radius_) return false;
    // With the cup and whatever rests in the liquid: an awake body touching the pile would
    // wake it again at once. A piece still sinking, rising or turning keeps it all awake; the
    // drops were judged by their average speed above, as one may twitch against the floor.
    auto mayRest = [](const engine::physics::Body& body) {
        if (body.node().GetComponent<MetaballParticleClass>()) return true;
        return body.velocity().Length() < kRestingBody &&
               std::fabs(body.angularVelocity()) * engine::kDegToRad * kPieceSize < kRestingBody;
    };
    for (size_t i = 0; i < drops_.size(); ++i) {
        if (neighbours_[i] < def_.supportedNeighbours) continue;
        engine::physics::Body& body = *particles[static_cast<size_t>(drops_[i].index)]->rb;
        if (body.isAwake() && !engine().physics().SleepTouching(body, mayRest)) return false;
    }
    restingFor_ = 0;
    return true;
}

bool LiquidFlow::Carried() const {
    for (const engine::Node* n = spawner->_parent; n; n = n->parent())
        if (n == spawner->cupInside.cup) return true;
    return false;
}

void LiquidFlow::TrackCup() {
    glassKnown_ = false;
    if (!spawner || !spawner->cupInside.cup) {
        haveLastCup_ = false;
        return;
    }
    const engine::Affine now = spawner->cupInside.cup->worldMatrix();
    toCup_ = now.Inverse();
    const engine::Affine last = haveLastCup_ ? lastCup_ : now;
    lastCup_ = now, haveLastCup_ = true;
    // The glass's motion over the last step, as the map from where a point of it was to where
    // it is now. A cup placed anew (a level load, a layout change) jumps: that is no motion.
    // Nor is it when the cup carries the drink (the win and lose moves): the drops go with it.
    glassMoved_ = Carried() ? engine::Affine{} : now * last.Inverse();
    glassKnown_ = std::fabs(glassMoved_.tx) + std::fabs(glassMoved_.ty) < kCupJump;
}

void LiquidFlow::Apply(float dt) {
    const auto& particles = spawner->particles();
    if (sleepNudge_.size() != particles.size()) {
        sleepNudge_.assign(particles.size(), {});
        asleep_.assign(particles.size(), 0);
    }
    const float cap2 = def_.maxNudge * def_.maxNudge;
    const float wake2 = def_.wakeNudge * def_.wakeNudge;
    const float settle = glassKnown_ ? 1 - std::exp(-def_.settle * dt) : 0;
    for (Drop& d : drops_) {
        engine::Vec2 n = d.nudge;
        const float len2 = n.x * n.x + n.y * n.y;
        if (len2 > cap2) n = n * (def_.maxNudge / std::sqrt(len2));
        const size_t at = static_cast<size_t>(d.index);
        engine::physics::Body& body = *particles[at]->rb;
        if (!d.awake) {
            // A sleeping drop holds the push it fell asleep with; it wakes only when that
            // changes, because something moved near it.
            if (!asleep_[at]) {
                asleep_[at] = 1;
                sleepNudge_[at] = n;
                continue;
            }
            const engine::Vec2 change = n - sleepNudge_[at];
            if (change.x * change.x + change.y * change.y < wake2) continue;
            body.WakeUp();
        }
        asleep_[at] = 0;
        // Leaving a nearly still drop alone lets a settled pile come to rest.
        if (len2 < def_.restNudge * def_.restNudge) n = {};
        // Slowing towards the glass only ever calms, so it needs no such threshold. Not the
        // stream still falling into the glass: it lands as fast as it was poured.
        if (settle > 0 && !d.inFlight && InsideGlass(spawner->cupInside, toCup_.Apply(d.p))) {
            const engine::Vec2 glass = (glassMoved_.Apply(d.p) - d.p) * (1 / dt);
            n = n - (d.v + n - glass) * settle;
        }
        if (n.x == 0 && n.y == 0) continue;
        // Not SetVelocity: that would restart the drop's count towards sleep every step.
        body.AddVelocityKeepingSleep(n);
    }
}
