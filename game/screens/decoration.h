#pragma once
#include "game/screens/i_popup.h"

/// The decoration shop: cups and lids bought, won or chosen.
class Decoration : public PopupBehaviour<Decoration> {};
