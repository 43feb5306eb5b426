/*
 * Pours, counts and mixes liquid from a fixed store of drops that are switched on and off rather
 * than created and destroyed. A pour sets the current colour and kind, then starts `loop`, which
 * releases free drops at the spawner until the stop flag is set or GameController stops pumping.
 * The census counts the live drops by kind, passes the counts to the level and sends the drops the
 * weighted mean colour. WaterDropsObjects and particles_ share one index, so both must keep the
 * same length and order.
 */
#include "game/simulation/liquid/fluxel_spawner.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/liquid/metaball_particle.h"

namespace Fluxel {

namespace {
// The debug keys pour the engine's plain colours, not the scene's liquid colours.
constexpr engine::Color kStandardRed{1, 0, 0, 1};
constexpr engine::Color kStandardYellow{1, 0.92f, 0.016f, 1};
constexpr engine::Color kStandardBlue{0, 0, 1, 1};
}  // namespace

Fluxel_Spawner* Fluxel_Spawner::instance = nullptr;

Fluxel_Spawner::~Fluxel_Spawner() {
    // Only the registered spawner clears the pointer, so destroying another one leaves pours
    // working.
    if (instance == this) instance = nullptr;
}

void Fluxel_Spawner::Awake() {
    if (!instance) instance = this;
}

void Fluxel_Spawner::OnEnable() {
    // Built once: enabling the spawner again must not make a second store.
    if (!built_) BuildStore();
}

void Fluxel_Spawner::BuildStore() {
    built_ = true;
    engine::Scene& scene = node().scene();
    _parent = &scene.CreateNode("_metaBalls");
    const int n = static_cast<int>(WaterDropsObjects.size());
    particles_.assign(n, nullptr);
    if (n == 0 || !WaterDropsObjects[0] ||
        !WaterDropsObjects[0]->GetComponent<MetaballParticleClass>()) {
        engine().log().Error(
            "Fluxel_Spawner: the store needs a drop template with a "
            "MetaballParticleClass as element 0");
        // Emptying both lists lets later counts walk nothing instead of meeting null entries.
        // built_ stays true, so enabling the spawner again does not retry.
        WaterDropsObjects.clear();
        particles_.clear();
        return;
    }
    engine::Node* first = WaterDropsObjects[0];
    first->SetParent(_parent, true);
    first->SetLocalScale({size, size, 1});
    currentColor = {1, 0, 0, 1};
    const engine::Vec3 here = node().position();
    // Entries from 1 on are overwritten by clones whatever they held; only their number matters,
    // as the capacity.
    for (int i = 1; i < n; ++i) {
        engine::Node& copy = scene.Clone(*first, _parent);
        copy.SetPosition(here);
        WaterDropsObjects[i] = &copy;
        particles_[i] = copy.GetComponent<MetaballParticleClass>();
        particles_[i]->SetActive(false);
        copy.SetLocalScale({size, size, 1});
        copy.SetLayer(first->layer());
    }
    particles_[0] = first->GetComponent<MetaballParticleClass>();
    first->SetActive(false);
    AllBallsCount = n;
}

bool Fluxel_Spawner::Pumping() const {
    // Without a GameController this is false, so a pour ends before its first drop.
    return GameController::Ins && GameController::Ins->isPumping;
}

void Fluxel_Spawner::StartPour(engine::Color color, TypeColor type) {
    if (instance) instance->_breakLoop = false;
    currentColor = color;
    currentType = type;
    if (instance) instance->Spawn(DefaultCount);
}

void Fluxel_Spawner::SpawnRedWater() {
    StartPour(redColor, TypeColor::Red);
}
void Fluxel_Spawner::SpawnYellowWater() {
    StartPour(yellowColor, TypeColor::Yellow);
}
void Fluxel_Spawner::SpawnBlueWater() {
    StartPour(blueColor, TypeColor::Blue);
}

void Fluxel_Spawner::Break() {
    if (instance) instance->_breakLoop = true;
}

void Fluxel_Spawner::Spawn() {
    Spawn(DefaultCount);
}

void Fluxel_Spawner::Spawn(int32_t count) {
    if (pourRoutine_) StopRoutine(pourRoutine_);
    pourRoutine_ = StartRoutine(loop(count, 0, true));
}

engine::Routine Fluxel_Spawner::loop(int32_t count, float delay, bool waitBetweenDropSpawn) {
    engine::Vec2 velocity = initSpeed;
    // Even no delay lasts until a later frame, so a press and a release in one frame still
    // reach the checks below.
    if (delay > 0)
        co_await engine::WaitSeconds{delay};
    else
        co_await engine::NextFrame{};
    // This also wipes a Break that came during the wait above. A release in that time still ends
    // the pour, because it turned pumping off as well.
    _breakLoop = false;
    int32_t counter = 0;
    const int n = static_cast<int>(particles_.size());
    for (;;) {
        for (int index = 0; index < n; ++index) {
            // Tested at every slot, and so again after each wait between drops: a release during
            // the wait lets no further drop out.
            if (_breakLoop || !Pumping()) co_return;
            MetaballParticleClass* drop = particles_[index];
            // Live drops are passed over without waiting, so the search for a free one costs no
            // pour time.
            if (drop->Active()) continue;

            engine::Node* obj = WaterDropsObjects[index];
            const float dx = engine().random().Range(-kSpread, kSpread);
            obj->SetPosition(node().position() + engine::Vec3{dx, 0, 0});
            drop->OnChangeColor(currentColor, currentType);
            drop->SetActive(true);
            if (velocity.x * velocity.x + velocity.y * velocity.y < 1e-10f) velocity = initSpeed;
            // When on, changes to initSpeed and size during a pour reach the next drop. When off,
            // the pour keeps the speed it began with, unless that was almost zero.
            if (DynamicChanges) {
                velocity = initSpeed;
                obj->SetLocalScale({size, size, 1});
            }
            if (drop->rb) drop->rb->SetVelocity(velocity);
            // A negative count means no limit. The test follows the release, so with Dynamic off a
            // count of 3 ends after the third drop, and a count of 0 still lets one out.
            if (count >= 0) {
                ++counter;
                if (counter >= count && !Dynamic()) co_return;
            }
            if (waitBetweenDropSpawn) co_await engine::WaitSeconds{DelayBetweenParticles};
        }
        // With every drop live, a pass reaches this point without any wait; yielding here keeps
        // the loop from holding up the frame for ever.
        co_await engine::EndOfFrame{};
        if (!Dynamic()) co_return;
    }
}

void Fluxel_Spawner::GetTotalColor() {
    totalR = totalY = totalB = 0;
    for (MetaballParticleClass* drop : particles_) {
        if (!drop->Active()) continue;
        switch (drop->curretTypeColor) {
            case TypeColor::Red:
                ++totalR;
                break;
            case TypeColor::Yellow:
                ++totalY;
                break;
            case TypeColor::Blue:
                ++totalB;
                break;
        }
    }
    // The level is told the counts only if it has a listItem; the mixing below happens either way.
    if (GameController::Ins && GameController::Ins->gamePlay &&
        GameController::Ins->gamePlay->listItem)
        GameController::Ins->gamePlay->GetNumberWater(totalR, totalY, totalB);
    colorMix = GetColorMix(totalR, totalY, totalB);
    MixColor();
}

// Each channel is weighted by the counts: 3 red and 1 yellow give three quarters of redColor plus
// one quarter of yellowColor.
engine::Color Fluxel_Spawner::GetColorMix(int32_t R, int32_t Y, int32_t B) const {
    const int32_t n = R + Y + B;
    if (n <= 0) return engine::Color::Clear();
    const float r = static_cast<float>(R), y = static_cast<float>(Y), b = static_cast<float>(B);
    const float total = static_cast<float>(n);
    return {(redColor.r * r + yellowColor.r * y + blueColor.r * b) / total,
            (redColor.g * r + yellowColor.g * y + blueColor.g * b) / total,
            (redColor.b * r + yellowColor.b * y + blueColor.b * b) / total, 1};
}

// Uses the totals and colorMix of the last census but the drops live now, so run the census first.
void Fluxel_Spawner::MixColor() {
    // An empty census has no mix to hand out.
    if (totalR + totalY + totalB <= 0) return;
    for (MetaballParticleClass* drop : particles_)
        if (drop->Active()) drop->OnMixColor(colorMix);
}

// Leaves the stop flag and pumping alone, so a pour still running goes on with the freed drops.
void Fluxel_Spawner::Clear() {
    for (MetaballParticleClass* drop : particles_)
        if (drop->Active()) drop->SetActive(false);
    DefaultCount = AllBallsCount;
}

int Fluxel_Spawner::LiveCount() const {
    int live = 0;
    for (MetaballParticleClass* drop : particles_) live += drop->Active();
    return live;
}

std::vector<int> Fluxel_Spawner::LiveByColor() const {
    std::vector<int> live(3, 0);
    // The kind's number is the slot, so TypeColor's values must stay within 0 to 2.
    for (MetaballParticleClass* drop : particles_)
        if (drop->Active()) ++live[static_cast<size_t>(drop->curretTypeColor)];
    return live;
}

void Fluxel_Spawner::Update() {
    DebugKeys();
}

void Fluxel_Spawner::DebugKeys() {
    engine::input::Input& in = engine().input();
    // A held debug key acts as a held pour button: it pumps while down, so the pour runs, and
    // like a pour button it is refused once the scan has begun.
    auto pour = [&](engine::Color color, TypeColor type) {
        if (GameController::Ins) {
            if (GameController::Ins->isChecking) return;
            // Must come before StartPour's routine makes its first check, or the pour would end at
            // once.
            GameController::Ins->isPumping = true;
        }
        StartPour(color, type);
    };
    if (in.GetDebugKeyDown("Q")) pour(kStandardRed, TypeColor::Red);
    if (in.GetDebugKeyDown("W")) pour(kStandardYellow, TypeColor::Yellow);
    if (in.GetDebugKeyDown("E")) pour(kStandardBlue, TypeColor::Blue);
    if (in.GetDebugKeyDown("M")) Clear();
    // Letting go of any one of the three keys ends the pour, even while another is held.
    if (in.GetDebugKeyUp("Q") || in.GetDebugKeyUp("W") || in.GetDebugKeyUp("E")) {
        _breakLoop = true;
        if (GameController::Ins) GameController::Ins->isPumping = false;
    }
}

}  // namespace Fluxel
