#pragma once
#include "game/screens/i_popup.h"

/// Chests opened with three keys.
class Chest : public PopupBehaviour<Chest> {};
