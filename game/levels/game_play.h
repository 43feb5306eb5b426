#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "game/levels/scoring.h"
#include "game/levels/shared_item_list.h"

class MiniGob;

/// The level data: preview set-up, scoring of the drink and the floating-bonus timer.
class GamePlay : public engine::Behaviour<GamePlay> {
public:
    // Preview templates, in slot order.
    /// Seed preview pieces, slots 3 to 8.
    std::vector<engine::Node*> listSeedPre;
    /// Topping preview pieces, slots 9 to 12.
    std::vector<engine::Node*> listToppingPre;
    /// Companion marks of cheese, caramel and pudding, slots 10 to 12.
    std::vector<engine::Node*> listToppingSPre;
    /// The main preview cup's "Spawn": the pool never counts or hands out what lies under it.
    engine::Node* Spawn = nullptr;
    /// The three preview cups; the first serves normal levels.
    std::vector<MiniGob*> listMiniGob;

    /// The level's working slot list.
    SharedItemList listItem;
    /// Maxima and the point of the last scoring.
    Scoring scoring;

    // Bonus pickups.
    engine::Node* coinBonus = nullptr;
    engine::Node* keyBonus = nullptr;
    /// Seconds until the next bonus.
    float timeSpawnBonus = 0;
    /// How far a bonus's centre starts outside the view's left edge, world units: a little
    /// less than its radius, so it shows the moment it spawns and drifts in.
    float bonusOutside = 0.3f;

    /// Where the next bonus enters: just off the left edge of the view, at bonus height.
    engine::Vec3 BonusStart();

    void Update() override;

    void SpawnSingleLevel();
    void SpawnStarLevel();
    /// Re-arms the bonus timer.
    void Bonus();
    /// Disarms the timer and removes every floating bonus.
    void StopBonus();

    void GetPercent();
    bool CheckPoint();
    void GetMax(float factor);
    int32_t totalPercent() const { return scoring.totalPercent; }

    void GetNumberWater(int32_t numRed, int32_t numYellow, int32_t numBlue);
    void GetNumberSeed(int32_t numWhiteR, int32_t numBlackR, int32_t numPinkR, int32_t numRedR,
                       int32_t numBrownJ, int32_t numGreenJ);
    void GetNumberTopping(int32_t numIce, int32_t numCheese, int32_t numCaramel,
                          int32_t numPudding);

    int32_t NumberBonus() const { return numberBonus; }
    bool IsSpawningBonus() const { return isSpawningBonus; }

private:
    void SpawnBonus();

    int32_t numberBonus = 0;
    bool isSpawningBonus = false;
};
