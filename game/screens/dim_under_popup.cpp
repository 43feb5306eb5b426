/*
 * Darkens a node's tinted parts while a popup other than the chest or the shop is open, and puts
 * their colours back afterwards.
 */
#include "game/screens/dim_under_popup.h"

#include <cstring>

#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"

void DimUnderPopup::Start() {
    node().GetComponentsInChildren(parts_);
    // colours_[i] belongs to parts_[i]. Both are taken once, so a tint set later is overwritten at
    // the next change.
    for (engine::Tintable* t : parts_) colours_.push_back(t->tint());
}

void DimUnderPopup::LateUpdate() {
    const char* open = UI::Ins && UI::Ins->popup ? UI::Ins->popup->OpenPopupName() : nullptr;
    const bool dim =
        open && std::strcmp(open, "chest") != 0 && std::strcmp(open, "decoration") != 0;
    // Tints are written only when the state flips, not every frame.
    if (dim == dimmed_) return;
    dimmed_ = dim;
    for (size_t i = 0; i < parts_.size(); ++i) {
        engine::Color c = colours_[i];
        if (dim) c = {c.r * shade, c.g * shade, c.b * shade, c.a};
        parts_[i]->SetTint(c);
    }
}
