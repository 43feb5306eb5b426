#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Fluxel {
class Fluxel_Spawner;
}

/// How the drops flow, in multiples of a drop's body radius (its physical circle) and per second.
struct LiquidFlowDef {
    /// How far two drops feel each other, body radii.
    float reach = 4.0f;
    /// The neighbour density a drop settles at (the sum of (1 - r/reach)² over its neighbours).
    float restDensity = 0.35f;
    /// Push apart where drops crowd past the rest density, metres per second squared per unit
    /// of density.
    float stiffness = 150;
    /// The push stops growing once a pair's density is this far past twice the rest density:
    /// deep in a tall pile the drops' bodies then nearly touch and Box2D holds them apart, and
    /// pushing harder only swings single drops to and fro each step, so the pile never rests.
    float maxCrowding = 1.25f;
    /// Push apart at close range whatever the density, so drops never clump, m/s² per unit.
    float nearStiffness = 0;
    /// Damping of the speed at which two neighbours approach: linear (per second) and
    /// quadratic (per metre).
    float viscosity = 30;
    float viscosityQuadratic = 0;
    /// Damping of the speed at which two neighbours part, per second: calms the slosh.
    float separationViscosity = 5;
    /// Cap on the speed change of one drop in one step, metres per second.
    float maxNudge = 1;
    /// A smaller speed change is not applied, so a settled pile can come to rest and sleep.
    float restNudge = 0.02f;
    /// A sleeping drop stays asleep while its speed change differs from the one it fell asleep
    /// with by less than this (m/s); more means something moved near it, and it wakes.
    float wakeNudge = 0.03f;
    /// How strongly a drop is driven from a higher surface towards a lower one, as a fraction
    /// of gravity per unit of surface slope (the pressure a taller column has at any depth).
    float levelling = 0.5f;
    /// A slope below this is the ripple of round drops, not a slant, and is not pushed on.
    float levelSlack = 0.5f;
    /// How fast a drop in the glass loses its speed relative to the glass, per second: the
    /// slosh of a pour or a tip dies within a second or so instead of rocking for several,
    /// while the flow that levels the surface is slow enough to keep going.
    float settle = 2;
    /// A drop with fewer neighbours than this is in flight (a stream, a splash) and does not
    /// count towards the surface, unless it rests on a drop and is not falling.
    int supportedNeighbours = 3;
    /// A level pile is put to sleep whole once, for `restTime` seconds, its drops (each one's
    /// speed averaged over a fifth of a second) have moved slower than `restSpeed` on average
    /// and none faster than `restSpeedEach` (m/s): the pass's pushes keep a slight tremble
    /// that Box2D's own tolerance (1 cm/s for every drop) seldom lets rest. A restSpeed of 0
    /// leaves resting to Box2D.
    float restSpeed = 0.01f;
    float restSpeedEach = 0.08f;
    float restTime = 0.5f;
    /// Level enough to rest: the surface's highest and lowest columns differ by less, in
    /// body radii.
    float restSpread = 2.5f;
};

/// The fluid pass over the spawner's live drops, once per physics step before Box2D moves them:
/// a double density relaxation on a spatial grid, and a levelling push: a taller column of
/// liquid presses harder at every depth, so drops under a higher surface are driven towards a
/// lower one. Box2D keeps the drops out of the glass and the pieces and apart; this pass lets the
/// pile flow and settle flat instead of holding a heap.
class LiquidFlow : public engine::Behaviour<LiquidFlow> {
public:
    LiquidFlow() = default;
    LiquidFlow(Fluxel::Fluxel_Spawner* spawner, LiquidFlowDef def) : spawner(spawner), def_(def) {}

    Fluxel::Fluxel_Spawner* spawner = nullptr;
    const LiquidFlowDef& def() const { return def_; }
    void SetDef(const LiquidFlowDef& def) { def_ = def; }

    /// One pass over `dt` seconds (FixedUpdate calls it with the physics step).
    void Step(float dt);
    void FixedUpdate() override;

private:
    struct Drop {
        engine::Vec2 p, v;
        engine::Vec2 nudge;  // the speed change this step, m/s
        int index;           // in the spawner's store
        bool awake;
        bool inFlight;  // falling in the stream: no density push
    };
    struct Pair {
        int a, b;
        float q;              // 1 - distance/reach
        engine::Vec2 normal;  // unit, from a to b
    };
    /// Still falling fast, in the stream or a splash.
    bool InFlight(engine::Vec2 p, engine::Vec2 v) const;
    void Gather(float dt);
    void FindPairs(float h);
    /// Drives every resting drop along the slope of the surface above it.
    void Level(float dt, engine::Vec2 gravity);
    /// The drop (by its place in drops_) is part of the liquid's surface, not a splash.
    bool InSurface(size_t i) const;
    /// How the glass moved since the last pass.
    void TrackCup();
    /// The drops' container rides on the cup, so they move with the glass already.
    bool Carried() const;
    /// Hands the speed changes to the bodies, leaving a still pile asleep, and slows every
    /// drop in the glass towards the glass's own motion at its place.
    void Apply(float dt);
    /// Puts a calm, level pile to sleep; true when it did, and the pile is left as it is.
    bool Rest(float dt);

    LiquidFlowDef def_;
    std::vector<Drop> drops_;
    std::vector<Pair> pairs_;
    std::vector<int> cellStart_, cellDrops_;
    std::vector<float> density_, nearDensity_;
    std::vector<int> neighbours_;  // per drop: pairs it is in this step
    std::vector<float> binTop_;
    /// Per store index: the speed change a drop had when it fell asleep.
    std::vector<engine::Vec2> sleepNudge_;
    std::vector<char> asleep_;
    /// Per store index: the drop's speed averaged over the last fifth of a second or so.
    std::vector<float> calm_;
    float restingFor_ = 0;  // seconds the pile has been calm
    float radius_ = 0.1f;   // world radius of a drop, metres
    /// Where the cup was at the last pass, to tell how its glass moves.
    engine::Affine lastCup_, glassMoved_, toCup_;
    bool haveLastCup_ = false, glassKnown_ = false;
};
