#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Button;
}
class UICheck;
class LevelClear;
class UIMain;
class StarLevel;
class StartStar;

/// Holds the in-game screens and the drawn rare reward.
class UIGamePlay : public engine::Behaviour<UIGamePlay> {
public:
    /// Pour buttons, held for the scene only (the HUD keeps its own lists).
    std::vector<engine::ui::Button*> waterGroup;
    std::vector<engine::ui::Button*> seedGroup;
    std::vector<engine::ui::Button*> toppingGroup;
    UICheck* check = nullptr;
    LevelClear* levelClear = nullptr;
    UIMain* main = nullptr;
    StarLevel* starLevel = nullptr;
    StartStar* startStar = nullptr;
    /// The rare reward on offer: 10 or less a cup id, 11 or more a lid id; -1 none left.
    int32_t idReward = -1;

    /// Draws the unlocks loaded at start.
    void Start() override;
    /// Draws idReward anew from the locked rare lids (table positions 45 to 49) and the locked
    /// cups, each equally likely; -1 when every one is unlocked.
    void GetRandomRareCup();
    /// Draws idReward anew when its item has been unlocked since (the shop's rare page can win
    /// it): an offer is always of something the player lacks.
    void RefreshRareOffer();
};
