// The chest popup: a card with two rows of three chests, the player's keys or the offer of three
// more, and a close button; and the lid popup that announces a lid won from a chest. Sizes are
// reference pixels (1080 wide, y up).
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/results/level_clear.h"
#include "game/scene/chest_popups.h"
#include "game/scene/game_scene.h"
#include "game/scene/popup_parts.h"
#include "game/scene/screen_parts.h"
#include "game/screens/chest.h"
#include "game/screens/chest_item.h"
#include "game/screens/screen_pop.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/unclock_lid.h"
#include "game/simulation/key_holder.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace clips = engine::clips;
using engine::tween::Ease;
using namespace screen_parts;
using popup_parts::Card;
using popup_parts::IconButton;
using popup_parts::PopupRoot;
using popup_parts::Ribbon;
using popup_parts::ScaleOutClip;

namespace {

const Color kBackdrop{0.18f, 0.10f, 0.08f, 0.45f};

// --- Chest card -----------------------------------------------------------------------------
const Vec2 kCard{980, 1400};
// The level clear screen's NEXT stands in the same place, so the player knows where it leads.
const Vec2 kNext{420, 140};
constexpr float kNextBottom = 60;  // from the bottom of the safe area
const Vec2 kCell{300, 400};
constexpr float kCellPitchX = 310;
constexpr float kFirstRowY = 250;  // cell centres from the card's centre
constexpr float kRowPitch = 420;
constexpr int kColumns = 3;
constexpr int kChests = 6;  // 3 keys and 3 more for a video always find a closed chest
const Vec2 kBox{260, 220};
constexpr float kBoxY = -80;  // in the cell
constexpr float kRewardY = 60;
// Lids are 400x200 and the coin pile 220x170 at their own size; both show at this scale.
constexpr float kRewardScale = 0.7f;
constexpr float kKeysY = -560;  // the key group and the offer, from the card's centre
constexpr float kKeySlot = 120;
constexpr float kKeyGap = 28;
constexpr int kKeySlots = 3;
const Vec2 kOffer{600, 150};
constexpr float kHintAbove = 72;  // the offer's hint centre over the button's top

// --- Lid card -------------------------------------------------------------------------------
const Vec2 kLidCard{860, 1000};
constexpr float kLidY = 120;
constexpr float kLidScale = 1.25f;

ui::RectDef Centred(Vec2 at, Vec2 size) {
    return ui::RectDef::At({0.5f, 0.5f}, at, size);
}

// --- Chest clips: every pose a clip leaves is set again by ChestIdle --------------------------

void ClosedPose(clips::Clip& clip) {
    clip.Alpha("Box/Closed").Key(0, 1);
    clip.Alpha("Box/Open").Key(0, 0);
    clip.Alpha("Glow").Key(0, 0);
    clip.Scale("RewardImage").Key(0, 0);
    clip.Alpha("NoKey").Key(0, 0);
    clip.Scale("CoinRewardTxt").Key(0, 0);
}

clips::Clip ChestIdle() {
    clips::Clip clip("ChestIdle");
    ClosedPose(clip);
    clip.Rotation("Box")
        .Key(0, 0)
        .Key(0.6f, -2, Ease::InOutSine)
        .Key(1.2f, 0, Ease::InOutSine)
        .Key(1.8f, 2, Ease::InOutSine)
        .Key(2.4f, 0, Ease::InOutSine);
    clip.SetLoop(true);
    return clip;
}

clips::Clip ChestOpen() {
    clips::Clip clip("ChestOpen");
    clip.Rotation("Box").Key(0, 0);
    clip.Scale("Box")
        .Key(0, 1)
        .Key(0.1f, 1.12f, Ease::OutQuad)
        .Key(0.25f, 0.96f, Ease::InOutSine)
        .Key(0.35f, 1, Ease::InOutSine);
    clip.Alpha("Box/Closed").Key(0, 1).Key(0.08f, 0);
    clip.Alpha("Box/Open").Key(0, 0).Key(0.08f, 1);
    clip.Alpha("Glow").Key(0.1f, 0).Key(0.4f, 1);
    clip.Scale("RewardImage")
        .Key(0.1f, 0)
        .Key(0.35f, kRewardScale * 1.15f, Ease::OutQuad)
        .Key(0.45f, kRewardScale, Ease::InOutSine);
    clip.Position("RewardImage").Key(0.1f, Vec3{0, -100, 0}).Key(0.35f, Vec3{}, Ease::OutQuad);
    clip.Scale("CoinRewardTxt").Key(0.3f, 0).Key(0.45f, 1.1f, Ease::OutQuad).Key(0.5f, 1);
    clip.Alpha("NoKey").Key(0, 0);
    return clip;
}

clips::Clip ChestNoKey() {
    clips::Clip clip("ChestNoKey");
    clip.Rotation("Box")
        .Key(0, 0)
        .Key(0.08f, -8)
        .Key(0.16f, 8)
        .Key(0.24f, -6)
        .Key(0.32f, 6)
        .Key(0.4f, -3)
        .Key(0.48f, 0);
    clip.Alpha("NoKey").Key(0, 0).Key(0.1f, 1).Key(0.45f, 1).Key(0.6f, 0);
    clip.Scale("NoKey").Key(0, 0.6f).Key(0.12f, 1.1f, Ease::OutQuad).Key(0.2f, 1);
    clip.Event(0.6f, "Idle");
    return clip;
}

// One chest: 0 the glow, 1 the box (closed and open pictures), 2 the reward picture, 3 the
// no-key badge, 4 the coin amount.
ChestItem* BuildChestItem(engine::Scene& s, Node& card, Chest& chest, int k) {
    const int column = k % kColumns, row = k / kColumns;
    const Vec2 at{(static_cast<float>(column) - 1) * kCellPitchX,
                  kFirstRowY - static_cast<float>(row) * kRowPitch};
    Node& cell = Element(s, "ChestItem" + std::to_string(k), &card, Centred(at, kCell));
    cell.AddComponent<ui::Image>(ui::ImageDef{.color = Color::Clear()});  // takes the taps
    cell.AddComponent<ui::Button>("chest.item." + std::to_string(k));

    Picture(Element(s, "Glow", &cell, Centred({0, kRewardY}, {300, 300})), "chest/glow");
    Node& box = Element(s, "Box", &cell, Centred({0, kBoxY}, kBox));
    Picture(Element(s, "Closed", &box, ui::RectDef::Stretch()), "chest/chest_closed");
    Picture(Element(s, "Open", &box, ui::RectDef::Stretch()), "chest/chest_open");
    Picture(Element(s, "RewardImage", &cell, Centred({0, kRewardY}, {220, 170})),
            "chest/coin_pile");
    Picture(Element(s, "NoKey", &cell, Centred({0, kBoxY + 10}, {120, 120})), "chest/no_key");
    Label(s, "CoinRewardTxt", &cell, Centred({0, 168}, {300, 70}),
          ui::TextDef{.text = "", .fontSize = 56, .bold = true, .color = kBrown});

    auto* animation = cell.AddComponent<clips::Animation>();
    animation->AddClip(ChestIdle());
    animation->AddClip(ChestOpen());
    animation->AddClip(ChestNoKey());
    auto* item = cell.AddComponent<ChestItem>();
    item->Add();
    item->chest = &chest;
    return item;
}

void BuildKeys(engine::Scene& s, Node& card, Chest& chest) {
    const float width = kKeySlots * kKeySlot + (kKeySlots - 1) * kKeyGap;
    Node& group = Element(s, "GroupKeys", &card, Centred({0, kKeysY}, {width, kKeySlot}));
    for (int i = 0; i < kKeySlots; ++i) {
        Node& slot = Element(
            s, "Key" + std::to_string(i), &group,
            ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {static_cast<float>(i) * (kKeySlot + kKeyGap), 0},
                            {kKeySlot, kKeySlot}));
        Picture(slot, "bonus/key_slot_empty");
    }
    chest.keyHolder = group.AddComponent<KeyHolder>();
    chest.keyHolder->Add();
    chest.groupKeys = &group;

    chest.getKey = IconButton(s, card, "GetKey", Centred({0, kKeysY}, kOffer), "+3 KEYS",
                              "ui/icon_video", "chest.getKey");
    // The hint stands clear over the button, midway to the lower row's chests.
    Label(s, "Hint", &chest.getKey->node(), ui::RectDef::At({0.5f, 1}, {0, kHintAbove}, {900, 60}),
          ui::TextDef{.text = "Out of keys! Watch a video for three more",
                      .fontSize = 38,
                      .color = kBrown,
                      .bestFit = true});
    chest.getKey->node().SetActive(false);

    chest.leavingNote = &Element(s, "LeavingNote", &card, Centred({0, kKeysY}, {900, kKeySlot}));
    Label(s, "Text", chest.leavingNote, ui::RectDef::Stretch(),
          ui::TextDef{.text = "On to the next level...",
                      .fontSize = 48,
                      .bold = true,
                      .color = kBrown,
                      .bestFit = true});
    chest.leavingNote->SetActive(false);
}

}  // namespace

Chest* BuildChestPopup(GameScene& scene, Node& panel) {
    engine::Scene& s = scene.engine.scene();
    Node& root = PopupRoot(s, "Chest", panel);
    auto* chest = root.AddComponent<Chest>();
    chest->animation = root.AddComponent<clips::Animation>();
    chest->animation->AddClip(ScaleOutClip("ChestPopupClose", "Close"));

    // The card sits on the safe area's centre, clear of the coin counter and of NEXT below it.
    Node& card = Card(s, root, {0, 0}, kCard);
    Ribbon(s, card, "CHESTS");
    Label(
        s, "Caption", &card, ui::RectDef::At({0.5f, 1}, {0, -130}, {820, 60}),
        ui::TextDef{
            .text = "Each key opens one chest", .fontSize = 42, .color = kBrown, .bestFit = true});
    for (int k = 0; k < kChests; ++k) chest->list.push_back(BuildChestItem(s, card, *chest, k));
    BuildKeys(s, card, *chest);
    // Closing the chests leads on to the next level: the button says so.
    chest->close =
        TextButton(s, &root, "Next", ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kNextBottom}, kNext),
                   "NEXT", true, "chest.close");

    // The level clear screen offers the chest now that it is here.
    if (scene.ui && scene.ui->gamePlay && scene.ui->gamePlay->levelClear)
        scene.ui->gamePlay->levelClear->offersChest = true;
    return chest;
}

UnclockLid* BuildUnclockLidPopup(GameScene& scene, Node& panel) {
    engine::Scene& s = scene.engine.scene();
    Node& root = PopupRoot(s, "UnclockLid", panel);
    // A second dim over the chests, which also keeps their buttons from the player meanwhile.
    Element(s, "Backdrop", &root, ui::RectDef::Stretch(-400, -400, -400, -400))
        .AddComponent<ui::Image>(ui::ImageDef{.color = kBackdrop});
    root.AddComponent<clips::Animation>()->AddClip(ScaleOutClip("LidUnlockClose", "Close"));
    auto* popup = root.AddComponent<UnclockLid>();

    Node& card = Card(s, root, {0, 0}, kLidCard);
    Ribbon(s, card, "NEW LID!");
    Picture(Element(s, "Glow", &card, Centred({0, kLidY}, {560, 560})), "chest/glow");
    Node& holder = Element(s, "Lid", &card, Centred({0, kLidY}, {400, 200}));
    holder.SetLocalScale(Vec3::One() * kLidScale);
    popup->lidImg =
        Picture(Element(s, "LidImg", &holder, Centred({0, 0}, {400, 200})), "lids/lid_36");
    Label(s, "Caption", &card, Centred({0, -190}, {760, 110}),
          ui::TextDef{.text = "Your cup wears it now!",
                      .fontSize = 48,
                      .bold = true,
                      .color = kBrown,
                      .bestFit = true,
                      .wrap = true});
    popup->getIt = TextButton(s, &card, "GetIt", Centred({0, -360}, {460, 150}), "GET IT", true,
                              "unclockLid.getIt");
    return popup;
}
