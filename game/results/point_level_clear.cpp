/*
 * Keeps a point's flag and its lit picture in step, storing the flag even without a picture.
 */
#include "game/results/point_level_clear.h"

#include "engine/scene/node.h"

void PointLevelClear::SetActive(bool active) {
    _active = active;
    if (ActiveImg) ActiveImg->SetActive(active);
}

void PointLevelClear::Add() {
    ActiveImg = node().GetChild(0);
}
