#pragma once
#include "engine/scene/component.h"

class IPopup;
class Decoration;
class Setting;
class UnclockLid;
class UnclockRareCup;
class Chest;
class RemoveAdsPopup;

/// The popup layer: a full-screen parent of every popup. Opening a popup stops the level's
/// floating bonuses; closing one shows the coin counter and re-arms them.
class UIPopup : public engine::Behaviour<UIPopup> {
public:
    Decoration* decoration = nullptr;
    Setting* setting = nullptr;
    UnclockLid* unclockLid = nullptr;
    UnclockRareCup* unclockRareCup = nullptr;
    Chest* chest = nullptr;
    RemoveAdsPopup* removeAds = nullptr;

    /// The only way to open a popup. The rare cup popup is refused while there is no rare
    /// reward left (UIGamePlay::idReward -1): then nothing changes at all.
    void OnShow(IPopup* obj);
    /// Closes a popup and hides the whole layer, whatever else is open in it. A popup opened
    /// over another one (the lid over the chest) hides only itself instead.
    void OnHide(IPopup* obj);

    /// Field name of the popup on top ("chest", "unclockLid"...), or null when the layer is
    /// hidden or shows none.
    const char* OpenPopupName() const;
};
