#pragma once
#include "game/screens/i_popup.h"

/// The settings popup: sound, vibration and tilt switches.
class Setting : public PopupBehaviour<Setting> {};
