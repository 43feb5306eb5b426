#pragma once
#include "game/results/check_row.h"

/// The check screen's bar row for a seed or topping slot. Children: 0 bar, 1 gap marker,
/// 3 line, 4 tick, 5 cross (2 is the row's icon).
class CheckSeedAndToppingItem : public CheckRowBehaviour<CheckSeedAndToppingItem> {
protected:
    ChildOrder Children() const override { return {0, 1, 3, 4, 5}; }
    CheckRowLayout Layout(int32_t currentPercent, int32_t targetPercent) const override {
        return PieceRowLayout(currentPercent, targetPercent);
    }
};
