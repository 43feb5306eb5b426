#pragma once
#include "game/results/check_row.h"

/// The check screen's bar row for a liquid slot (red, yellow, blue). Children: 0 bar,
/// 2 gap marker, 3 line, 5 tick, 6 cross (1 and 4 are the row's icon).
class CheckItem : public CheckRowBehaviour<CheckItem> {
protected:
    ChildOrder Children() const override { return {0, 2, 3, 5, 6}; }
    CheckRowLayout Layout(int32_t currentPercent, int32_t targetPercent) const override {
        return LiquidRowLayout(currentPercent, targetPercent);
    }
};
