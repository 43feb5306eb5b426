#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/simulation/liquid/liquid_surface.h"
#include "game/simulation/liquid/type_color.h"

namespace engine {
class Node;
}
class MetaballParticleClass;

namespace Fluxel {

/// The liquid: a fixed store of drops built once, the pour routines that switch free drops on at
/// the pour point, the census at the scan and the colour mix.
///
/// The store never grows or shrinks after it is built; a drop is free exactly when it is not
/// Active. A pour routine ends on the stop flag (`_breakLoop`) or as soon as pumping stops, and a
/// new pour ends the spawner's earlier one first: one stream per spawner.
class Fluxel_Spawner : public engine::Behaviour<Fluxel_Spawner> {
public:
    /// The spawner created first; every pour goes through it.
    static Fluxel_Spawner* instance;

    /// Offset of a poured drop from the spawner, metres: uniform in [-kSpread, kSpread] on x.
    /// Small, so the stream leaves the nozzle as one rope; enough that drops never stack
    /// exactly on top of one another.
    static constexpr float kSpread = 0.02f;

    /// The store. Its length is the capacity; element 0 is the drop template handed in by the
    /// scene, the others are filled when the spawner is first enabled.
    std::vector<engine::Node*> WaterDropsObjects;
    /// Drop scale on x and y (z stays 1); the level controller replaces it by the screen ratio.
    float size = 0.45f;
    /// Seconds a pour waits after each drop it switches on.
    float DelayBetweenParticles = 0.05f;
    /// Starting velocity of a poured drop, metres per second.
    engine::Vec2 initSpeed{1, -1.8f};
    /// Each poured drop takes the current initSpeed and size.
    bool DynamicChanges = true;
    /// The store's length, set when it is built.
    int32_t AllBallsCount = 0;
    /// Count limit handed to pour routines; Clear sets it to AllBallsCount.
    int32_t DefaultCount = 0;
    /// Stop flag of every running pour routine.
    bool _breakLoop = false;
    /// Holder of every drop, "_metaBalls".
    engine::Node* _parent = nullptr;
    /// Colour and kind given to drops poured now.
    engine::Color currentColor{1, 0, 0, 1};
    TypeColor currentType = TypeColor::Red;
    /// Result of the last census.
    engine::Color colorMix{};
    /// Live drops of each kind at the last census.
    int32_t totalR = 0, totalY = 0, totalB = 0;
    /// The three liquid colours (also read by the HUD's hint lines).
    engine::Color redColor{}, yellowColor{}, blueColor{};
    /// The inside of the cup the drops are poured into, handed in by the scene; it places the
    /// surface the state report gives and where the drawn liquid meets the glass.
    CupInside cupInside;
    /// A drop's drawn radius at scale 1 (its body is smaller); 0: the body's.
    float dropRadius = 0;

    Fluxel_Spawner() = default;
    Fluxel_Spawner(const Fluxel_Spawner&) = default;
    ~Fluxel_Spawner() override;

    /// When on, a pour starts a new pass over the store after each full pass and ignores its
    /// count limit.
    bool Dynamic() const { return _dynamic; }
    void SetDynamic(bool on) { _dynamic = on; }

    void SpawnRedWater();
    void SpawnYellowWater();
    void SpawnBlueWater();
    /// Stops every pour (the stop flag of `instance`).
    void Break();
    /// Spawn(DefaultCount).
    void Spawn();
    /// Starts a pour routine with this count limit, no initial delay and a wait between drops,
    /// after ending this spawner's earlier pour routine (a quick re-press would otherwise leave
    /// it pouring beside the new one: it only looks at the stop flag after its wait).
    void Spawn(int32_t count);

    /// Census at the scan: counts the live drops by colour into slots 0 to 2, mixes, and starts
    /// every live drop fading to the mix.
    void GetTotalColor();
    /// The count-weighted mean of the three liquid colours, alpha 1. No liquid at all has no
    /// mean: it gives transparent black.
    engine::Color GetColorMix(int32_t R, int32_t Y, int32_t B) const;
    /// Hands colorMix to every live drop.
    void MixColor();
    /// Kills every drop and resets the count limit.
    void Clear();

    /// The drop behaviours in store order (valid once built).
    const std::vector<MetaballParticleClass*>& particles() const { return particles_; }
    /// Live drops now, and per colour kind (Red, Yellow, Blue).
    int LiveCount() const;
    std::vector<int> LiveByColor() const;

    void Awake() override;
    void OnEnable() override;
    /// Debug keys Q, W, E (pour red, yellow, blue while held) and M (Clear).
    void Update() override;

private:
    void BuildStore();
    void StartPour(engine::Color color, TypeColor type);
    void DebugKeys();
    bool Pumping() const;
    engine::Routine loop(int32_t count, float delay, bool waitBetweenDropSpawn);

    bool _dynamic = true;
    bool built_ = false;
    engine::RoutineHandle pourRoutine_;
    std::vector<MetaballParticleClass*> particles_;
};

}  // namespace Fluxel
