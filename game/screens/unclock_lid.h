#pragma once
#include "game/screens/i_popup.h"

/// Shows the lid a chest has just given; opens over the chest popup.
class UnclockLid : public PopupBehaviour<UnclockLid> {};
