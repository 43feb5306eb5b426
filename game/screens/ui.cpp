/*
 * Publishes the interface root in Awake and withdraws it on destruction, unless a later root has
 * taken its place.
 */
#include "game/screens/ui.h"

UI* UI::Ins = nullptr;

UI::~UI() {
    if (Ins == this) Ins = nullptr;
}

void UI::Awake() {
    Ins = this;
}
