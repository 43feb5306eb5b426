#pragma once
// Builders of the popups that have their own file, called by BuildScreens for the popup layer.

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Setting;
class UnclockRareCup;
class RemoveAdsPopup;

/// The remove-ads question under the popup layer's panel, hidden.
RemoveAdsPopup* BuildRemoveAdsPopup(engine::Scene& s, engine::Node& panel);

/// The settings card under the popup layer's panel, hidden.
Setting* BuildSettingPopup(engine::Scene& s, engine::Node& panel);
/// The rare cup or lid offer under the popup layer's panel, hidden.
UnclockRareCup* BuildRareOfferPopup(engine::Scene& s, engine::Node& panel);
