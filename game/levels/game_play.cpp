/*
 * Measures a level's drink and runs its floating bonuses. Scan counts go into the shared working
 * list, GetPercent and CheckPoint run the scoring over that same list, and the points go to the
 * game controller for ranking; without a list these steps do nothing. Update handles taps on
 * bonuses and the countdown that Bonus arms and StopBonus disarms. The two spawn methods prepare
 * the preview cups for a normal or a star level.
 */
#include "game/levels/game_play.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/levels/mini_gob.h"
#include "game/results/ui_check.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/poolers.h"
#include "game/state/game_manager.h"

namespace {
// Seconds from arming (and between) the floating bonuses; at most two per arming.
constexpr float kBonusInterval = 5;
constexpr int32_t kBonusesPerArming = 2;
// Bonuses float in at this height (world units); without a view they start at its x.
const engine::Vec3 kBonusStart{-5, 2, 0};
// A key bonus is offered while the player holds at most this many keys.
constexpr int32_t kKeyBonusMaxKeys = 2;

// The bonus a tapped collider belongs to: on its node or up its parents.
BonusItem* BonusOf(engine::Node* n) {
    for (; n; n = n->parent())
        if (auto* b = n->GetComponent<BonusItem>()) return b;
    return nullptr;
}
}  // namespace

// Scan counts into the working list, in slot order.
void GamePlay::GetNumberWater(int32_t numRed, int32_t numYellow, int32_t numBlue) {
    // Slots are indexed without a bounds check, so a list that is set must already hold all 13 of
    // them.
    if (!listItem) return;
    auto& l = *listItem;
    l[0].currentCount = numRed;
    l[1].currentCount = numYellow;
    l[2].currentCount = numBlue;
}

void GamePlay::GetNumberSeed(int32_t numWhiteR, int32_t numBlackR, int32_t numPinkR,
                             int32_t numRedR, int32_t numBrownJ, int32_t numGreenJ) {
    if (!listItem) return;
    const int32_t counts[] = {numWhiteR, numBlackR, numPinkR, numRedR, numBrownJ, numGreenJ};
    // Slots 3 to 8 follow the parameter order: numWhiteR goes to slot 3 and numGreenJ, at k 5, to
    // slot 8.
    for (int k = 0; k < 6; ++k) (*listItem)[3 + k].currentCount = counts[k];
}

void GamePlay::GetNumberTopping(int32_t numIce, int32_t numCheese, int32_t numCaramel,
                                int32_t numPudding) {
    if (!listItem) return;
    const int32_t counts[] = {numIce, numCheese, numCaramel, numPudding};
    for (int k = 0; k < 4; ++k) (*listItem)[9 + k].currentCount = counts[k];
}

void GamePlay::GetPercent() {
    if (listItem) scoring.GetPercent(*listItem);
}
bool GamePlay::CheckPoint() {
    if (!listItem) return false;
    const bool passed = scoring.CheckPoint(*listItem);
    // Read after the scoring has run, and reported for a failed drink too, with passed as false.
    if (GameController::Ins) GameController::Ins->GetRank(scoring.totalPercent, passed);
    return passed;
}
void GamePlay::GetMax(float factor) {
    scoring.GetMax(factor);
}

void GamePlay::Update() {
    engine::Engine& e = engine();
    engine::input::Input& in = e.input();
    // A tap on a floating bonus; presses the interface took are not taps on the world.
    if (in.GetMouseButtonDown(0) && !in.pointerOverUi(0)) {
        const engine::Vec2 at = in.mousePosition();
        if (engine::physics::Collider* hit = e.physics().ColliderAtScreen(at.x, at.y);
            hit && hit->node().tag() == "Bonus") {
            if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::Bonus);
            if (BonusItem* bonus = BonusOf(&hit->node())) bonus->Reward();
        }
    }
    // One arming: the first bonus comes once 5 seconds have run out, SpawnBonus raises numberBonus
    // to 1, which is below 2, so another 5 seconds start; the second bonus makes it 2 and disarms
    // the timer.
    if (timeSpawnBonus > 0) {
        timeSpawnBonus -= e.time().deltaTime;
    } else if (isSpawningBonus) {
        SpawnBonus();
        if (numberBonus < kBonusesPerArming)
            timeSpawnBonus = kBonusInterval;
        else
            isSpawningBonus = false;
    }
}

void GamePlay::SpawnBonus() {
    const GameManager* gm = GameManager::Ins;
    engine::Node* pick = coinBonus;
    // Only the second bonus of an arming can be a key: level 7 with 2 keys gives one, level 8 or a
    // third key gives a coin.
    if (numberBonus == 1 && gm && gm->Level() % 2 != 0 && gm->NumberKey() <= kKeyBonusMaxKeys)
        pick = keyBonus;
    if (pick && Poolers::ins) Poolers::ins->GetObject(*pick, BonusStart(), 0);
    // Counts even when nothing was spawned, so a missing template or pool cannot keep the timer
    // running forever.
    ++numberBonus;
}

engine::Vec3 GamePlay::BonusStart() {
    const engine::render::Renderer* r = engine().renderer();
    if (!r) return kBonusStart;
    const engine::render::Camera& view = r->camera();
    // A view centred on x 0 and 10 wide, with bonusOutside 0.3, gives x -5.3.
    return {view.centre().x - view.worldWidth() / 2 - bonusOutside, kBonusStart.y, kBonusStart.z};
}

void GamePlay::Bonus() {
    numberBonus = 0;
    timeSpawnBonus = kBonusInterval;
    isSpawningBonus = true;
}

void GamePlay::StopBonus() {
    isSpawningBonus = false;
    if (!Poolers::ins) return;
    if (coinBonus) Poolers::ins->ClearItem(*coinBonus);
    if (keyBonus) Poolers::ins->ClearItem(*keyBonus);
}

void GamePlay::SpawnSingleLevel() {
    UICheck* check = UI::Ins && UI::Ins->gamePlay ? UI::Ins->gamePlay->check : nullptr;
    if (check && check->isRetry) {
        // A retry plays the same target again: the preview stays as it is.
        check->isRetry = false;
        return;
    }
    if (GameController::Ins) GameController::Ins->Clear();
    if (listMiniGob.empty() || !listMiniGob[0]) return;
    MiniGob& first = *listMiniGob[0];
    first.ChangeMiniWater();
    const ScreenPoint* points = UI::Ins ? UI::Ins->screenPoint : nullptr;
    if (points && points->miniGobPoint) first.node().SetPosition(points->miniGobPoint->position());
    // The other cups only go back to their start position and size; they get no new recipe here.
    for (size_t k = 1; k < listMiniGob.size(); ++k)
        if (listMiniGob[k]) listMiniGob[k]->ResetPos();
}

void GamePlay::SpawnStarLevel() {
    if (GameController::Ins) GameController::Ins->Clear();
    for (MiniGob* cup : listMiniGob) {
        if (!cup) continue;
        cup->node().SetActive(true);
        cup->ResetPos();
        // GetRandom comes before ChangeMiniWater, which reads the manager's list at that moment.
        // ResetPos comes earlier still, because pieces are placed from the cup's current world
        // position and scale.
        if (GameManager::Ins) GameManager::Ins->GetRandom();
        cup->ChangeMiniWater();
    }
}
