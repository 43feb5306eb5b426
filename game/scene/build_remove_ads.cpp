// The remove-ads question: a small card with the question, a confirm and a cancel; after the
// confirm the same card says the ads are gone, with one button to go on.
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/scene/popup_builders.h"
#include "game/scene/popup_parts.h"
#include "game/scene/screen_parts.h"
#include "game/screens/remove_ads_popup.h"

using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
using namespace popup_parts;
using namespace screen_parts;

namespace {
// Builds the card in its asking state and returns the RemoveAdsPopup component with its message
// and three buttons filled in, so that the component can later turn the same card into the closing
// notice.
const Vec2 kCard{860, 620};
// Centred at x -190 and 190, the pair spans -360 to -20 and 20 to 360, which leaves a 40 px gap
// between them and 70 px to each card edge.
const Vec2 kButton{340, 130};
constexpr float kButtonsY = -190;
}  // namespace

RemoveAdsPopup* BuildRemoveAdsPopup(engine::Scene& s, Node& panel) {
    Node& root = PopupRoot(s, "RemoveAds", panel);
    auto* popup = root.AddComponent<RemoveAdsPopup>();
    Node& card = Card(s, root, {0, 0}, kCard);
    Ribbon(s, card, "NO ADS");
    // Kept on the popup because its text has to change after the confirm; wrapping and best fit
    // down to size 30 give a longer message room in the same box.
    popup->message = Label(s, "Message", &card, ui::RectDef::At({0.5f, 0.5f}, {0, 60}, {720, 240}),
                           ui::TextDef{.text = "Remove ads?",
                                       .fontSize = 50,
                                       .bold = true,
                                       .color = kBrown,
                                       .bestFit = true,
                                       .minFontSize = 30,
                                       .wrap = true});
    popup->cancel =
        QuietButton(s, card, "Cancel", ui::RectDef::At({0.5f, 0.5f}, {-190, kButtonsY}, kButton),
                    "CANCEL", "removeAds.cancel");
    popup->confirm =
        TextButton(s, &card, "Confirm", ui::RectDef::At({0.5f, 0.5f}, {190, kButtonsY}, kButton),
                   "REMOVE", true, "removeAds.confirm");
    popup->done =
        TextButton(s, &card, "Done", ui::RectDef::At({0.5f, 0.5f}, {0, kButtonsY}, kButton), "OK",
                   true, "removeAds.done");
    // Done sits in the middle of the same row and overlaps both other buttons, so it must stay
    // hidden while they show.
    popup->done->node().SetActive(false);
    return popup;
}
