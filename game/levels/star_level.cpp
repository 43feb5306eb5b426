#include "game/levels/star_level.h"

#include "game/screens/extension.h"

// The reward line and the claims come with the star reward screen itself.
void StarLevel::OnShow() {
    Extension::Show(this);
}
