#pragma once
#include "game/screens/i_popup.h"

/// Offers the drawn rare cup or lid (UIGamePlay::idReward).
class UnclockRareCup : public PopupBehaviour<UnclockRareCup> {};
