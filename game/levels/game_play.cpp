#include "game/levels/game_play.h"

// Scan counts into the working list, in slot order.
void GamePlay::GetNumberWater(int32_t numRed, int32_t numYellow, int32_t numBlue) {
    auto& l = *listItem;
    l[0].currentCount = numRed;
    l[1].currentCount = numYellow;
    l[2].currentCount = numBlue;
}

void GamePlay::GetNumberSeed(int32_t numWhiteR, int32_t numBlackR, int32_t numPinkR,
                             int32_t numRedR, int32_t numBrownJ, int32_t numGreenJ) {
    const int32_t counts[] = {numWhiteR, numBlackR, numPinkR, numRedR, numBrownJ, numGreenJ};
    for (int k = 0; k < 6; ++k) (*listItem)[3 + k].currentCount = counts[k];
}

void GamePlay::GetNumberTopping(int32_t numIce, int32_t numCheese, int32_t numCaramel,
                                int32_t numPudding) {
    const int32_t counts[] = {numIce, numCheese, numCaramel, numPudding};
    for (int k = 0; k < 4; ++k) (*listItem)[9 + k].currentCount = counts[k];
}

void GamePlay::GetPercent() { scoring.GetPercent(*listItem); }
bool GamePlay::CheckPoint() { return scoring.CheckPoint(*listItem); }
void GamePlay::GetMax(float factor) { scoring.GetMax(factor); }

// Level flow (set-up, bonus timer) is filled in with the level controller.
void GamePlay::Update() {}
void GamePlay::SpawnSingleLevel() {}
void GamePlay::SpawnStarLevel() {}
void GamePlay::Bonus() {}
void GamePlay::StopBonus() {}
void GamePlay::SpawnBonus() {}
