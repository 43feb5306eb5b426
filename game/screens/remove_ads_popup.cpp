/*
 * Moves the popup from a question to a thank-you state. OnShow resets it to the question each
 * time, Confirm removes the ads and swaps the buttons, and Close hands the popup to UIPopup to
 * hide. removed_ records which state is showing.
 */
#include "game/screens/remove_ads_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ads.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"

namespace {
constexpr const char* kQuestion = "Remove ads?\nNo more adverts between levels or banners.";
constexpr const char* kDone = "Ads removed.\nThank you!";
}  // namespace

void RemoveAdsPopup::Awake() {
    if (confirm) confirm->onClick.AddListener([this] { Confirm(); });
    if (cancel) cancel->onClick.AddListener([this] { Close(); });
    if (done) done->onClick.AddListener([this] { Close(); });
}

void RemoveAdsPopup::OnShow() {
    // The base shows the popup's object first; the texts and buttons are then set for the
    // question.
    IPopup::OnShow();
    removed_ = false;
    if (message) message->SetText(kQuestion);
    Extension::Show(confirm);
    Extension::Show(cancel);
    Extension::Hide(done);
}

void RemoveAdsPopup::Confirm() {
    // A second confirm during the same showing does nothing.
    if (removed_) return;
    removed_ = true;
    if (ManagerAds::Ins) ManagerAds::Ins->RemoveAds();
    if (message) message->SetText(kDone);
    Extension::Hide(confirm);
    Extension::Hide(cancel);
    Extension::Show(done);
    // Nothing left to offer: the HUD's button goes too.
    if (UI::Ins && UI::Ins->gamePlay && UI::Ins->gamePlay->main)
        Extension::Hide(UI::Ins->gamePlay->main->noAds);
}

void RemoveAdsPopup::Close() {
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnHide(this);
}
