// The rare offer: a card with the rare cup or lid large in the middle on slowly turning gold
// rays, a few twinkling sparkles, the video-paid unlock button and a quiet skip below it.
// Reference pixels, centred in the safe area.
#include <array>

#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/popup_builders.h"
#include "game/scene/popup_parts.h"
#include "game/scene/screen_parts.h"
#include "game/screens/unclock_rare_cup.h"

using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace clips = engine::clips;
using engine::tween::Ease;
using namespace popup_parts;
using screen_parts::kBrown;
using screen_parts::Label;
using screen_parts::Picture;

namespace {

// Builds the popup's node tree on each call and returns its UnclockRareCup component, already
// wired to the picture, the cup layers, the buttons and the animation. The glow and each sparkle
// carry their own looping clip that starts on enable, while the root's animation holds the reward
// and close clips, which nothing here starts. Clips reach nodes by path and are started by name,
// so those strings must change together with the node and clip names.
const Vec2 kCard{900, 1240};
// The reward's centre, from the card's; cups (400x560 art) and lids (400x200) sit on it.
const Vec2 kRewardAt{0, 150};
// Around kRewardAt this spans y -130 to 430 in the card, which leaves 65 px above the caption's
// top edge at -195.
const Vec2 kCupFrame{400, 560};
const Vec2 kGlow{880, 880};
constexpr float kGlowTurnSeconds = 14;
constexpr float kCaptionY = -235;
const Vec2 kUnlock{560, 150};
// The lower parts are stacked by hand: the caption ends at -275, this button spans -295 to -445,
// skip spans -467 to -563 and the card ends at -620. Moving or resizing one means checking its
// neighbours.
constexpr float kUnlockY = -370;
const Vec2 kSkip{380, 96};
constexpr float kSkipY = -515;
constexpr float kCloseSeconds = 0.15f;
constexpr float kRewardPopSeconds = 0.35f;
// Counted from the clip's start, not from the end of the swell: the item stays at full size for
// 0.6 - 0.35 = 0.25 s before the popup begins to leave.
constexpr float kRewardHoldSeconds = 0.6f;

// Position is from the card's centre and size is the side of a square at scale 1; a 90 px sparkle
// twinkles between 36 and 99 px.
struct SparkleAt {
    Vec2 at;
    float size;
    float delay;  // seconds into the twinkle
};
constexpr std::array<SparkleAt, 4> kSparkles{{{{-250, 380}, 90, 0},
                                              {{260, 300}, 70, 0.5f},
                                              {{-230, -60}, 60, 0.9f},
                                              {{240, -10}, 84, 0.3f}}};

Node& Centred(engine::Scene& s, const std::string& name, Node& parent, Vec2 at, Vec2 size) {
    return ui::CreateElement(s, name, &parent, ui::RectDef::At({0.5f, 0.5f}, at, size));
}

clips::Clip Turn() {
    clips::Clip clip("GlowTurn");
    // A full turn ends at the angle it began with, so the loop shows no jump.
    clip.Rotation().Key(0, 0).Key(kGlowTurnSeconds, -360);
    clip.SetLoop(true);
    return clip;
}

// With a delay of 0.5 the sparkle stays at 0.4 until 0.5 s, peaks at 0.9 s and is small again at
// 1.3 s.
clips::Clip Twinkle(float delay) {
    clips::Clip clip("Twinkle");
    clip.Scale()
        .Key(0, 0.4f)
        .Key(delay, 0.4f)
        .Key(delay + 0.4f, 1.1f, Ease::OutQuad)
        .Key(delay + 0.8f, 0.4f, Ease::InQuad)
        .Key(1.6f, 0.4f);
    clip.SetLoop(true);
    return clip;
}

// The won item swells on the rays, then the popup leaves; `Reward` runs at the end.
clips::Clip RewardClip() {
    clips::Clip clip("RareCupUnlockReward");
    const float leave = kRewardHoldSeconds;
    // The last two keys share the time 0.75 s, so the holder snaps back to 1 in the same instant
    // the popup has finished leaving.
    clip.Scale("Card/RewardHolder")
        .Key(0, 1)
        .Key(kRewardPopSeconds, 1.3f, Ease::OutBack)
        .Key(leave + kCloseSeconds, 1.3f)
        .Key(leave + kCloseSeconds, 1);  // ready for the next showing
    // Without a path the track scales the animated node itself, so the whole popup shrinks from
    // 0.6 s to 0.75 s.
    clip.Scale().Key(0, 1).Key(leave, 1).Key(leave + kCloseSeconds, 0.85f, Ease::InQuad);
    clip.Event(leave + kCloseSeconds, "Reward");
    return clip;
}

}  // namespace

UnclockRareCup* BuildRareOfferPopup(engine::Scene& s, Node& panel) {
    Node& root = PopupRoot(s, "UnclockRareCup", panel);
    auto* offer = root.AddComponent<UnclockRareCup>();
    auto* anim = root.AddComponent<clips::Animation>();
    anim->AddClip(RewardClip());
    anim->AddClip(ScaleOutClip("RareCupUnlockClose", "Skip", kCloseSeconds));
    offer->animation = anim;

    Node& card = Card(s, root, {0, 0}, kCard);
    Ribbon(s, card, "RARE REWARD");

    // Made before the holder so that the rays lie beneath the reward, and outside it so that the
    // swell doesn't enlarge them.
    Node& glow = Centred(s, "Glow", card, kRewardAt, kGlow);
    Picture(glow, "ui/glow_rays");
    auto* turn = glow.AddComponent<clips::Animation>();
    turn->AddClip(Turn());
    turn->SetPlayOnEnable("GlowTurn");

    Node& holder = Centred(s, "RewardHolder", card, kRewardAt, kCupFrame);
    Node& back = Centred(s, "CupBack", holder, {0, 0}, kCupFrame);
    Picture(back, "cups/cup_back");
    Node& reward = Centred(s, "Reward", holder, {0, 0}, kCupFrame);
    offer->rewardImg = Picture(reward, "cups/cup_10");
    // As a stretched child of the reward picture, the shine follows its size, scale and
    // visibility.
    Node& shine = ui::CreateElement(s, "Shine", &reward, ui::RectDef::Stretch());
    Picture(shine, "cups/cup_shine");
    // The layers that belong to a cup but not to a lid, kept apart from the picture itself.
    offer->cupParts = {&back, &shine};

    for (size_t i = 0; i < kSparkles.size(); ++i) {
        const SparkleAt& k = kSparkles[i];
        Node& n = Centred(s, "Sparkle" + std::to_string(i), card, k.at, {k.size, k.size});
        Picture(n, "ui/sparkle");
        auto* twinkle = n.AddComponent<clips::Animation>();
        twinkle->AddClip(Twinkle(k.delay));
        twinkle->SetPlayOnEnable("Twinkle");
    }

    Label(s, "Caption", &card, ui::RectDef::At({0.5f, 0.5f}, {0, kCaptionY}, {760, 80}),
          ui::TextDef{.text = "Watch a video to unlock it!",
                      .fontSize = 44,
                      .bold = false,
                      .color = kBrown,
                      .bestFit = true,
                      .minFontSize = 30});
    offer->unlockBtn =
        IconButton(s, card, "Unlock", ui::RectDef::At({0.5f, 0.5f}, {0, kUnlockY}, kUnlock),
                   "UNLOCK", "ui/icon_video", "unclockRareCup.unlock");
    offer->skipBtn = QuietButton(s, card, "Skip", ui::RectDef::At({0.5f, 0.5f}, {0, kSkipY}, kSkip),
                                 "No, thanks", "unclockRareCup.skip");
    return offer;
}
