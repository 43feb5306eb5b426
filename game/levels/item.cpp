#include "game/levels/item.h"

#include <algorithm>
#include <cstdlib>

void Item::Refresh() {
    currentCount = 0;
    currentPercent = 0;
    targetCount = 0;
    targetPercent = 0;
    isUsed = false;
    isAccepted = true;
    isSATAccept = true;
}

float Item::GetPercent() const {
    const int c = currentPercent;
    const int t = targetPercent;
    const int d = std::abs(c - t);
    if (d <= 20) return static_cast<float>(std::min(c, t));
    if (c < t) return static_cast<float>(c);
    // More than 20 over: the excess comes off the target. This makes a step at the edge of the
    // tolerance (t 35: c 55 earns 35, c 56 earns 14); kept on purpose.
    return t < d ? 0.0f : static_cast<float>(t - d);
}

bool Item::CheckPercentWater() {
    const int d = std::abs(currentPercent - targetPercent);
    isAccepted = currentPercent > 9 && d <= 20;
    return isAccepted;
}

void Item::CheckPercentSAT() {
    const int d = std::abs(currentPercent - targetPercent);
    isAccepted = currentPercent > 2 && d <= 5;
}

bool Item::CheckAcceptSAT() {
    const int d = std::abs(currentPercent - targetPercent);
    isSATAccept = d <= 20 && currentPercent >= targetPercent / 2;
    return isSATAccept;
}

std::vector<Item> NewItemList() {
    std::vector<Item> list(ItemSlot::COUNT);
    for (int p = 0; p < ItemSlot::COUNT; ++p) {
        list[p].Refresh();
        list[p].id = p + 1;
    }
    return list;
}
