/*
 * Opens and closes a popup by passing it to Extension.
 */
#include "game/screens/i_popup.h"

#include "game/screens/extension.h"

void IPopup::OnShow() {
    Extension::Show(this);
}
void IPopup::OnHide() {
    Extension::Hide(this);
}
