/*
 * Plays the game's saved progress through launches, quits, damage and simulated kills, on a real
 * data folder but without renderer or audio. The fixture keeps the folder while engines come and
 * go, so whatever a later launch shows must have come from disk or from defaults. Tests compare
 * whole states as JSON from ReportProgressState, and count the "saved data" lines in the log to
 * tell a quiet load from a recovery. Damage is written between runs through a store with the
 * game's own key, and a kill is imitated by a hook that stops file replacements from landing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/state/encrypt_helper.h"
#include "game/state/game_manager.h"
#include "game/state/progress_state_report.h"
#include "state_temp_dir.h"

using engine::storage::DataFolder;
using engine::storage::Preferences;
using nlohmann::ordered_json;
using Fixed = GameManager::Fixed;

namespace {

// Loaded on the first call and then shared by all launches. Being static, it outlives each engine
// that a test starts.
const GameContent& Content() {
    static const GameContent content = LoadGameContent(GameContentDir());
    return content;
}

// Holds addresses and not copies, so no string is read while static objects are still being set
// up. IS_FIRST_PLAY is not in the list and is checked on its own.
const std::string* const kIntKeys[] = {
    &Fixed::IS_ON_SOUND,    &Fixed::IS_VIBRATION,   &Fixed::IS_RATE, &Fixed::IS_TILT,
    &Fixed::LEVEL,          &Fixed::TYPE_LEVEL,     &Fixed::COINS,   &Fixed::NUM_LEVEL_STAR,
    &Fixed::NUM_BUY_DECO_1, &Fixed::NUM_BUY_DECO_2, &Fixed::NUM_KEY, &Fixed::NUM_TXT_STAR,
};

// The search goes on one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// One data folder, launched as many times as a test likes; between launches the saved data can
/// be damaged from outside, as a crash or a user with a file manager would.
class Progress : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    std::unique_ptr<engine::Engine> engine;
    // Owned by the engine's scene, hence usable only from Launch until the next Quit.
    GameManager* gm = nullptr;

    /// `beforeRename` sees every file replacement of the run (see DataFolder).
    void Launch(uint32_t seed = 1, engine::storage::BeforeRenameHook beforeRename = {}) {
        // Ends the previous run before a new engine opens the same folder, which makes a second
        // Launch a restart of the game.
        Quit();
        engine::EngineConfig config;
        config.withRenderer = false;
        config.withAudio = false;
        config.debug = true;  // tests drive the tester keys and buttons
        config.dataDir = dir->path();
        config.seed = seed;
        engine = std::make_unique<engine::Engine>(config);
        // Must be set before the manager exists, or the saves of its start-up could get past the
        // hook.
        engine->dataFolder().SetBeforeRenameHook(std::move(beforeRename));
        gm = engine->scene().CreateNode("GameManager").AddComponent<GameManager>(Content());
        engine->RunFrame(1.0f / 60);
    }
    void Quit() {
        // Cleared first, since the component dies with the engine and the pointer would dangle.
        // With no engine running, Quit changes nothing.
        gm = nullptr;
        engine.reset();
    }
    /// Starts over with an empty data folder.
    void FreshFolder() {
        // The engine has to be gone before its folder is replaced.
        Quit();
        dir = std::make_unique<TempDir>();
    }
    /// Copies every saved file from one folder into another (empty) one.
    static void CopySaves(const std::string& from, const std::string& to) {
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }
    // Needs a running game. The result is independent of the manager, so it can be kept and
    // compared after a relaunch.
    ordered_json State() const {
        ordered_json s;
        ReportProgressState(*gm, s);
        return s;
    }
    // Covers the current run only, as each Launch builds a new engine with its own log.
    std::string Log() const { return engine->log().recent(); }
    // Matches the message up to the opening quote, so recoveries of any key are counted.
    int RecoveryLines() const { return Count(Log(), "saved data \""); }

    /// Runs `damage` on the saved data with no game running.
    void Damage(const std::function<void(SaveStore&)>& damage) {
        // A running game holds its own values and could write them over the damage.
        Quit();
        DataFolder folder(dir->path());
        Preferences prefs(folder);
        // With the game's save key, values written through EncryptHelper can be read by the next
        // launch. A test can thus save a wrong value that is still properly encrypted.
        SaveStore store{prefs, folder, Content().saveKey};
        damage(store);
    }
};

}  // namespace

TEST_F(Progress, FirstLaunchWritesEveryKeyAndTheSecondLoadsTheSameWithoutADraw) {
    Launch(1);
    EXPECT_EQ(GameManager::Ins, gm);
    ordered_json first = State();
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["typeLevel"], 1);
    EXPECT_EQ(first["coins"], 0);
    EXPECT_EQ(first["numberKey"], 0);
    EXPECT_EQ(first["numberLevelStar"], 0);
    EXPECT_EQ(first["numTxtStar"], 1);
    EXPECT_EQ(first["numberFirstDeco"], 500);
    EXPECT_EQ(first["numberSecondsDeco"], 500);
    EXPECT_EQ(first["isOnSound"], true);
    EXPECT_EQ(first["isVibration"], true);
    EXPECT_EQ(first["isRate"], false);
    EXPECT_EQ(first["isTilt"], true);
    EXPECT_EQ(first["idCup"], 0);
    EXPECT_EQ(first["idLid"], 0);
    EXPECT_EQ(first["totalLid"], 1);

    // Level type 1: one colour at 100, nothing else.
    ASSERT_EQ(first["listItem"].size(), 13u);
    int used = 0;
    for (int p = 0; p < 13; ++p) {
        const auto& slot = first["listItem"][p];
        EXPECT_EQ(slot["id"], p + 1);
        EXPECT_EQ(slot.size(), 9u);
        if (slot["isUsed"] == true) {
            ++used;
            // The draw decides which slot gets the colour, so only its range, the first three, is
            // fixed here.
            EXPECT_LT(p, 3);
            EXPECT_EQ(slot["targetPercent"], 100);
        }
    }
    EXPECT_EQ(used, 1);
    ASSERT_EQ(first["listCup"].size(), 11u);
    ASSERT_EQ(first["listLid"].size(), 50u);
    for (const char* list : {"listCup", "listLid"})
        for (size_t i = 0; i < first[list].size(); ++i) {
            const auto& r = first[list][i];
            EXPECT_EQ(r["id"], int(i));
            EXPECT_EQ(r["isUnlocked"], i == 0) << list << " " << i;
            EXPECT_EQ(r["isUsed"], i == 0) << list << " " << i;
        }

    auto& prefs = engine->prefs();
    EXPECT_EQ(prefs.GetInt(Fixed::IS_FIRST_PLAY), 1);
    // State() would look the same if the defaults lived in memory alone; this shows that they were
    // stored.
    for (const std::string* key : kIntKeys) EXPECT_TRUE(prefs.HasKey(*key)) << *key;
    for (const std::string* file : {&Fixed::LIST_ITEM, &Fixed::LIST_CUP, &Fixed::LIST_LID})
        EXPECT_TRUE(engine->dataFolder().Exists(*file)) << *file;
    EXPECT_EQ(RecoveryLines(), 0) << Log();

    Launch(777);  // another seed: a redraw would show
    EXPECT_EQ(State(), first);
    EXPECT_EQ(RecoveryLines(), 0) << Log();
    Quit();
    // The static pointer must not outlive the manager it points to.
    EXPECT_EQ(GameManager::Ins, nullptr);
}

TEST_F(Progress, SettersSaveAtOnceAndNegativeCoinsAreRefused) {
    Launch();
    gm->SetCoins(120);
    gm->SetNumberKey(2);
    gm->SetIsOnSound(false);
    gm->SetCoins(-1);
    EXPECT_EQ(engine->log().lastLine(), "Not enough money!");
    EXPECT_EQ(gm->Coins(), 120);
    // Reads the stored value back during the same run, so the save cannot have been put off until
    // quitting.
    EXPECT_EQ(EncryptHelper::GetInt(gm->Store(), Fixed::COINS), 120);
    // Zero is the lowest balance accepted, right beside the refused -1.
    gm->SetCoins(0);
    EXPECT_EQ(gm->Coins(), 0);

    Launch();
    EXPECT_EQ(gm->Coins(), 0);
    EXPECT_EQ(gm->NumberKey(), 2);
    EXPECT_FALSE(gm->IsOnSound());
}

TEST_F(Progress, ChangeLidUnlocksOnceAndChangeCupMovesTheUseFlag) {
    Launch();
    int hudRefreshes = 0;
    // Counts calls, to show that only a new unlock refreshes the total and not a mere change of
    // lid.
    gm->onTotalLidChanged = [&] { ++hudRefreshes; };

    gm->ChangeLid(17);  // locked
    EXPECT_EQ(gm->TotalLid(), 2);
    EXPECT_EQ(hudRefreshes, 1);
    EXPECT_EQ(gm->IDLid(), 17);
    EXPECT_FALSE(gm->ListLid()[0].isUsed);
    EXPECT_TRUE(gm->ListLid()[0].isUnlocked);
    // Moves the use flag back to lid 0 but unlocks nothing, so the total stays at 2 and the
    // callback is silent.
    gm->ChangeLid(0);  // unlocked already
    EXPECT_EQ(gm->TotalLid(), 2);
    gm->ChangeLid(0);  // the one in use
    EXPECT_TRUE(gm->ListLid()[0].isUsed);
    EXPECT_EQ(hudRefreshes, 1);
    // Ids run from 0 to 49, so 50 and -1 lie just outside either end; both calls leave lid 0 in
    // use.
    gm->ChangeLid(50);  // no such lid
    gm->ChangeLid(-1);
    EXPECT_EQ(gm->IDLid(), 0);

    gm->ChangeCup(4);
    EXPECT_TRUE(gm->ListCup()[4].isUnlocked && gm->ListCup()[4].isUsed);
    EXPECT_TRUE(gm->ListCup()[0].isUnlocked);
    EXPECT_FALSE(gm->ListCup()[0].isUsed);
    gm->ChangeCup(11);
    EXPECT_EQ(gm->IDCup(), 4);

    // The file holds stable picture names.
    std::string lids = EncryptHelper::ReadScrambled(gm->Store(), Fixed::LIST_LID);
    // The text must match to the character, member order and spacing included. Lid 17 stays
    // unlocked but is no longer in use, because lid 0 was chosen after it.
    EXPECT_NE(
        lids.find("{\"id\":17,\"lidSr\":\"lids/lid_17\",\"isUnlocked\":true,\"isUsed\":false}"),
        std::string::npos);

    Launch();
    EXPECT_EQ(gm->IDLid(), 0);
    EXPECT_EQ(gm->IDCup(), 4);
    EXPECT_EQ(gm->TotalLid(), 2);
    EXPECT_TRUE(gm->ListLid()[17].isUnlocked);
}

TEST_F(Progress, InsLevelAdvancesAndDrawsAndTheDebugKeySkipsThree) {
    Launch();
    bool linesHidden = false;
    gm->onHideAllLineColor = [&] { linesHidden = true; };
    // Four steps from level 1 lead to level 5.
    for (int i = 0; i < 4; ++i) gm->InsLevel();
    EXPECT_TRUE(linesHidden);
    EXPECT_EQ(gm->Level(), 5);
    EXPECT_EQ(engine->log().lastLine(), "Level 5");

    // The key is held for one frame and released in the next, so it counts as one press: 5 + 3 =
    // 8. The tester key needs the debug flag set in Launch.
    engine->input().KeyDown("L");
    engine->RunFrame(1.0f / 60);
    engine->input().KeyUp("L");
    engine->RunFrame(1.0f / 60);
    EXPECT_EQ(gm->Level(), 8);
    EXPECT_EQ(EncryptHelper::GetInt(gm->Store(), Fixed::LEVEL), 8);
}

TEST_F(Progress, ABooleanSavedAsTwoLoadsAsFalse) {
    Launch();
    // Vibration is on by default, so a result of false shows that the 2 was read and not replaced
    // by the default.
    Damage([](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::IS_VIBRATION, 2); });
    Launch();
    EXPECT_FALSE(gm->IsVibration());
    EXPECT_EQ(RecoveryLines(), 0) << Log();  // a valid number, not damage
}

namespace {

// One kind of damage to a good save, and what the next launch has to make of it. State members not
// listed in `touches` must keep their values.
struct Recovery {
    const char* name;
    // The key whose name the single recovery line in the log must carry.
    const std::string& key;
    /// State members the recovery may change.
    std::vector<std::string> touches;
    std::function<void(SaveStore&)> damage;
    std::function<void(const ordered_json& state)> check;
};

// Accepts any recipe whose targets each lie within 0 to 100 and add up to 100, such as 60 and 40,
// because the drawn slots are not known beforehand.
void ExpectADrawnRecipe(const ordered_json& st) {
    int total = 0;
    for (auto& slot : st["listItem"]) {
        EXPECT_GE(slot["targetPercent"].get<int>(), 0);
        EXPECT_LE(slot["targetPercent"].get<int>(), 100);
        total += slot["targetPercent"].get<int>();
    }
    EXPECT_EQ(total, 100);
}

// Unlocks lids 0, 3 and 20 and puts 3 in use, so a recovery that keeps the flags yields idLid 3
// and totalLid 3, with the lids from 40 on locked.
std::vector<LidDataItem> ShortLidList() {
    std::vector<LidDataItem> lids(40);  // saved by a build with 40 lids
    for (int i = 0; i < 40; ++i) lids[i] = {i, "lids/old_" + std::to_string(i), false, false};
    lids[0].isUnlocked = true;
    lids[3].isUnlocked = lids[3].isUsed = true;
    lids[20].isUnlocked = true;
    return lids;
}

}  // namespace

TEST_F(Progress, DamagedValuesAreRecoveredOneByOneAndTheRestIsKept) {
    const Recovery cases[] = {
        {"missing integer",
         Fixed::COINS,
         {"coins"},
         [](SaveStore& s) { s.prefs.DeleteKey(Fixed::COINS); },
         [](const ordered_json& st) { EXPECT_EQ(st["coins"], 0); }},
        {"not a number",
         Fixed::LEVEL,
         {"level"},
         [](SaveStore& s) { EncryptHelper::SetString(s, Fixed::LEVEL, "abc"); },
         [](const ordered_json& st) { EXPECT_EQ(st["level"], 1); }},
        {"written in the clear",
         Fixed::NUM_KEY,
         {"numberKey"},
         [](SaveStore& s) { s.prefs.SetString(Fixed::NUM_KEY, "7"); },
         [](const ordered_json& st) { EXPECT_EQ(st["numberKey"], 0); }},
        {"integer entry instead of text",
         Fixed::IS_TILT,
         {"isTilt"},
         [](SaveStore& s) { s.prefs.SetInt(Fixed::IS_TILT, 0); },
         [](const ordered_json& st) { EXPECT_EQ(st["isTilt"], true); }},
        {"negative coins",
         Fixed::COINS,
         {"coins"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::COINS, -5); },
         [](const ordered_json& st) { EXPECT_EQ(st["coins"], 0); }},
        {"missing recipe",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) { s.folder.Remove(Fixed::LIST_ITEM); },
         [](const ordered_json& st) {
             EXPECT_EQ(st["listItem"].size(), 13u);
             int total = 0;
             for (auto& slot : st["listItem"]) total += slot["targetPercent"].get<int>();
             EXPECT_EQ(total, 100);
         }},
        {"recipe that does not parse",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) { EncryptHelper::WriteScrambled(s, Fixed::LIST_ITEM, "{\"Items\":["); },
         [](const ordered_json& st) { EXPECT_EQ(st["listItem"].size(), 13u); }},
        {"recipe of the wrong length",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) {
             auto list = NewItemList();
             // Leaves 12 slots where 13 are expected.
             list.pop_back();
             EncryptHelper::SaveList(s, Fixed::LIST_ITEM, list);
         },
         [](const ordered_json& st) { EXPECT_EQ(st["listItem"].size(), 13u); }},
        {"missing lid list",
         Fixed::LIST_LID,
         {"listLid", "idLid", "totalLid"},
         [](SaveStore& s) { s.folder.Remove(Fixed::LIST_LID); },
         [](const ordered_json& st) {
             EXPECT_EQ(st["totalLid"], 1);
             EXPECT_EQ(st["idLid"], 0);
             EXPECT_EQ(st["listLid"][0]["isUsed"], true);
         }},
        {"garbled cup list",
         Fixed::LIST_CUP,
         {"listCup", "idCup"},
         [](SaveStore& s) { s.folder.WriteText(Fixed::LIST_CUP, std::string("\0\1\2", 3)); },
         [](const ordered_json& st) {
             EXPECT_EQ(st["idCup"], 0);
             EXPECT_EQ(st["listCup"][0]["isUnlocked"], true);
             EXPECT_EQ(st["listCup"].size(), 11u);
         }},
        {"lid list from a smaller table",
         Fixed::LIST_LID,
         {"listLid", "idLid", "totalLid"},
         [](SaveStore& s) { EncryptHelper::SaveList(s, Fixed::LIST_LID, ShortLidList()); },
         [](const ordered_json& st) {
             // Stops the check here if the list is too short, since entries 20 and 45 are read
             // below.
             ASSERT_EQ(st["listLid"].size(), 50u);
             EXPECT_EQ(st["idLid"], 3);
             EXPECT_EQ(st["totalLid"], 3);
             EXPECT_EQ(st["listLid"][20]["isUnlocked"], true);
             EXPECT_EQ(st["listLid"][45]["isUnlocked"], false);
         }},
        {"no cup in use",
         Fixed::LIST_CUP,
         {"listCup"},
         [](SaveStore& s) {
             auto cups = EncryptHelper::LoadList<CupDataItem>(s, Fixed::LIST_CUP);
             for (auto& c : cups) c.isUsed = false;
             cups[6].isUnlocked = true;
             EncryptHelper::SaveList(s, Fixed::LIST_CUP, cups);
         },
         [](const ordered_json& st) {
             // Cup 0 is the fallback when none is in use. The saved run also ended on cup 0, which
             // is why idCup is not among the touched members.
             EXPECT_EQ(st["idCup"], 0);
             EXPECT_EQ(st["listCup"][0]["isUsed"], true);
             EXPECT_EQ(st["listCup"][6]["isUnlocked"], true);
         }},
        {"two lids in use",
         Fixed::LIST_LID,
         {"listLid", "totalLid"},
         [](SaveStore& s) {
             auto lids = EncryptHelper::LoadList<LidDataItem>(s, Fixed::LIST_LID);
             // Lid 0 is already in use in the saved run, so this makes a second one.
             lids[5].isUnlocked = lids[5].isUsed = true;
             EncryptHelper::SaveList(s, Fixed::LIST_LID, lids);
         },
         [](const ordered_json& st) {
             // The first lid in use wins. Lid 5 loses the use flag but stays unlocked, so the
             // total goes from 1 to 2 while idLid does not change.
             EXPECT_EQ(st["idLid"], 0);
             EXPECT_EQ(st["listLid"][5]["isUsed"], false);
             EXPECT_EQ(st["listLid"][5]["isUnlocked"], true);
         }},
        {"level 0",
         Fixed::LEVEL,
         {"level"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::LEVEL, 0); },
         [](const ordered_json& st) { EXPECT_EQ(st["level"], 1); }},
        {"level near 2^31",
         Fixed::LEVEL,
         {"level"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::LEVEL, INT32_MAX - 2); },
         [](const ordered_json& st) { EXPECT_EQ(st["level"], 1); }},
        {"keys above 3",
         Fixed::NUM_KEY,
         {"numberKey"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::NUM_KEY, 4); },
         [](const ordered_json& st) { EXPECT_EQ(st["numberKey"], 0); }},
        {"absurd coins",
         Fixed::COINS,
         {"coins"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::COINS, INT32_MAX); },
         [](const ordered_json& st) { EXPECT_EQ(st["coins"], 0); }},
        {"star cycle past its end",
         Fixed::NUM_LEVEL_STAR,
         {"numberLevelStar"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::NUM_LEVEL_STAR, 3); },
         [](const ordered_json& st) { EXPECT_EQ(st["numberLevelStar"], 0); }},
        {"level type outside the table",
         Fixed::TYPE_LEVEL,
         {"listItem", "typeLevel"},
         [](SaveStore& s) { EncryptHelper::SetInt(s, Fixed::TYPE_LEVEL, 999); },
         [](const ordered_json& st) { EXPECT_NE(st["typeLevel"], 999); }},
        {"recipe target of 1000",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) {
             auto list = EncryptHelper::LoadList<Item>(s, Fixed::LIST_ITEM);
             for (Item& i : list)
                 if (i.isUsed) i.targetPercent = 1000;
             EncryptHelper::SaveList(s, Fixed::LIST_ITEM, list);
         },
         ExpectADrawnRecipe},
        {"recipe with all 13 slots at 100",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) {
             auto list = NewItemList();
             // Each slot is within range by itself; only together, at 1300, are they impossible.
             for (Item& i : list) i.targetPercent = 100, i.isUsed = true;
             EncryptHelper::SaveList(s, Fixed::LIST_ITEM, list);
         },
         ExpectADrawnRecipe},
        {"recipe count near 2^31",
         Fixed::LIST_ITEM,
         {"listItem", "typeLevel"},
         [](SaveStore& s) {
             auto list = EncryptHelper::LoadList<Item>(s, Fixed::LIST_ITEM);
             // The targets stay valid, so it is the count alone that must make the recipe be drawn
             // again.
             list[4].currentCount = INT32_MAX;
             EncryptHelper::SaveList(s, Fixed::LIST_ITEM, list);
         },
         ExpectADrawnRecipe},
        {"first-play marker lost",
         Fixed::IS_FIRST_PLAY,
         {},
         [](SaveStore& s) { s.prefs.DeleteKey(Fixed::IS_FIRST_PLAY); },
         [](const ordered_json& st) { EXPECT_EQ(st["level"], 6); }},
    };

    Launch();
    for (int i = 0; i < 5; ++i) gm->InsLevel();  // level 6
    // Values other than the defaults, so that a recovery which reset too much would show.
    gm->SetCoins(40);
    gm->SetNumberKey(3);
    // Leaves cup 2 unlocked but cup 0 in use, a list that differs from a fresh one.
    gm->ChangeCup(2);
    gm->ChangeCup(0);
    const ordered_json before = State();
    Quit();
    const TempDir saved;
    // Copied after Quit, when no engine is working on the files any more.
    CopySaves(dir->path(), saved.path());

    for (const Recovery& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFolder();
        // Each case starts from the same good save, not from what the previous case's recovery
        // wrote back.
        CopySaves(saved.path(), dir->path());
        Damage(c.damage);
        Launch();
        ASSERT_NE(gm, nullptr);
        ordered_json after = State();
        c.check(after);
        EXPECT_EQ(Count(Log(), "saved data \"" + c.key + "\""), 1) << Log();
        // Together with the line above: the damaged key was reported once and no other key was
        // reported at all.
        EXPECT_EQ(RecoveryLines(), 1) << Log();

        // Everything the damage did not touch is as it was.
        for (auto& [member, value] : before.items()) {
            // A listed member may change but need not; the case's own check decides what it has to
            // be.
            bool touched = std::find(c.touches.begin(), c.touches.end(), member) != c.touches.end();
            if (!touched) {
                EXPECT_EQ(after[member], value) << member;
            }
        }

        // The recovered value was saved back: the next launch loads it quietly.
        Launch();
        EXPECT_EQ(State(), after);
        EXPECT_EQ(RecoveryLines(), 0) << Log();
    }
}

/// A hook that lets `survivors` file replacements land and then none: the process was killed
/// just before the next rename. Counts the replacements the run tried in `tried`.
engine::storage::BeforeRenameHook KillAfter(int survivors, int& tried) {
    tried = 0;
    // Compares before it counts: with 2 survivors, the calls numbered 0 and 1 pass and the rest
    // are refused, yet `tried` still counts them. The variable is held by reference and must
    // outlive the hook. The game itself runs on; only its files stop changing.
    return [survivors, &tried](const std::string&) { return tried++ < survivors; };
}

TEST_F(Progress, AKillDuringTheFirstLaunchLeavesNothingOrEveryDefault) {
    Launch();
    // Made with the same default seed as the launches below, so a first launch repeated from
    // nothing draws the same recipe.
    const ordered_json clean = State();
    int tried = 0;
    // Has no fixed end, because the number of writes is learned from the run. If each run tries 3,
    // then 0 to 2 survivors hold some back, 3 lets them all land, and 4 ends the loop.
    for (int survivors = 0;; ++survivors) {
        SCOPED_TRACE("killed after " + std::to_string(survivors) + " writes");
        FreshFolder();
        Launch(1, KillAfter(survivors, tried));
        Launch();
        EXPECT_EQ(State(), clean);
        // A first launch saved only in part would show up here as recovered keys.
        EXPECT_EQ(RecoveryLines(), 0) << Log();
        if (survivors > tried) break;
    }
}

TEST_F(Progress, ALevelUpLandsWithItsTypeRecipeAndRewardOrNotAtAll) {
    Launch();
    for (int i = 0; i < 5; ++i) gm->InsLevel();
    gm->SetCoins(40);
    const ordered_json before = State();
    Quit();
    const TempDir saved;
    CopySaves(dir->path(), saved.path());

    int tried = 0;
    for (int survivors = 0;; ++survivors) {
        SCOPED_TRACE("killed after " + std::to_string(survivors) + " writes");
        FreshFolder();
        CopySaves(saved.path(), dir->path());
        // The later relaunch uses seed 3, so a recipe drawn anew on loading would not be expected
        // to match either state.
        Launch(2, KillAfter(survivors, tried));
        // Raises the balance from 40 to 65 in memory only; the level-up that follows saves it
        // along with the level.
        gm->PayLevelReward(25);
        gm->InsLevel();
        const ordered_json after = State();
        ASSERT_EQ(after["coins"], 65);
        Launch(3);
        const ordered_json now = State();
        // Any mixture fails, such as the new level with the old 40 coins or the old recipe.
        EXPECT_TRUE(now == before || now == after) << "level " << now["level"] << ", coins "
                                                   << now["coins"] << ", type " << now["typeLevel"];
        EXPECT_EQ(RecoveryLines(), 0) << Log();
        if (survivors > tried) break;
    }

    // Leaving before the level-up: the reward is not kept without its level.
    FreshFolder();
    CopySaves(saved.path(), dir->path());
    Launch();
    gm->PayLevelReward(25);
    EXPECT_EQ(gm->Coins(), 65);
    // Sets 70, of which 25 is a reward still waiting for its level-up. What reaches the disk is 70
    // - 25 = 45, and the relaunch finds just that.
    gm->SetCoins(gm->Coins() + 5);  // a bonus meanwhile is saved at once
    Launch();
    EXPECT_EQ(gm->Coins(), 45);
    EXPECT_EQ(gm->Level(), 6);
}

TEST_F(Progress, EverySaveIsToldAsItBeginsAndOnceItIsOnDiskAndAFailedOneOnlyBegins) {
    Launch();
    // One entry per call: false as a save begins or true once it is on disk, with the values by
    // key. They are copied, so they can be compared later.
    std::vector<std::pair<bool, std::map<std::string, std::string>>> told;
    gm->onSave = [&told](bool landed, const auto& values) { told.push_back({landed, values}); };
    using Values = std::map<std::string, std::string>;

    gm->SetCoins(40);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(false, Values{{Fixed::COINS, "40"}}));
    EXPECT_EQ(told[1], std::make_pair(true, Values{{Fixed::COINS, "40"}}));

    told.clear();
    gm->ChangeLid(5);
    ASSERT_FALSE(told.empty());
    // Lists are told in a short form: with lids 0 and 5 unlocked the text is "0,5", not the JSON
    // that the file holds.
    EXPECT_EQ(told.back(), std::make_pair(true, Values{{Fixed::LIST_LID, "0,5"}}));

    told.clear();
    gm->PayLevelReward(25);
    gm->InsLevel();
    ASSERT_EQ(told.size(), 2u) << "a level-up is one save";
    EXPECT_FALSE(told[0].first);
    // Both calls must carry the same values, so what was announced is what landed.
    EXPECT_EQ(told[1].second, told[0].second);
    EXPECT_EQ(told[1].second.at(Fixed::LEVEL), std::to_string(gm->Level()));
    EXPECT_EQ(told[1].second.at(Fixed::COINS), "65");

    told.clear();
    int tried = 0;
    // Swapped in during the run with no survivors, so every replacement from here on is refused.
    engine->dataFolder().SetBeforeRenameHook(KillAfter(0, tried));
    gm->SetCoins(70);
    ASSERT_EQ(told.size(), 1u) << "a write that did not land is not told as on disk";
    EXPECT_FALSE(told[0].first);
}

TEST_F(Progress, ALostPreferenceFileResetsItsValuesButKeepsTheLists) {
    Launch();
    gm->SetCoins(40);
    gm->ChangeLid(9);
    Damage([](SaveStore& s) {
        // Cut off inside a member name, so no value in the file can be parsed. The lists have
        // files of their own and are not affected.
        s.folder.WriteText(Preferences::kDefaultFileName, "{\"format\":1,\"ent");
    });
    Launch();
    EXPECT_EQ(gm->Coins(), 0);
    EXPECT_EQ(gm->IDLid(), 9);
    // Lid 0 from the start and lid 9 from the change above.
    EXPECT_EQ(gm->TotalLid(), 2);
    EXPECT_TRUE(engine->prefs().HasKey(Fixed::IS_FIRST_PLAY));
    // Each number is reported and restored by itself, so every key must appear once in the log and
    // be stored again.
    for (const std::string* key : kIntKeys) {
        EXPECT_EQ(Count(Log(), "saved data \"" + *key + "\""), 1) << *key;
        EXPECT_TRUE(engine->prefs().HasKey(*key)) << *key;
    }
}

TEST_F(Progress, PicturesComeFromTheTableAndFlagsFromTheFile) {
    Launch();
    gm->ChangeLid(12);
    Damage([](SaveStore& s) {
        auto lids = EncryptHelper::LoadList<LidDataItem>(s, Fixed::LIST_LID);
        // Spoils only the picture names; the ids and flags are saved back as they were.
        for (auto& l : lids) l.lidSr = "lids/renamed";
        EncryptHelper::SaveList(s, Fixed::LIST_LID, lids);
    });
    Launch();
    EXPECT_EQ(gm->ListLid()[12].lidSr, "lids/lid_12");
    EXPECT_TRUE(gm->ListLid()[12].isUsed);
    // A picture name that differs from the table is replaced quietly and does not count as damage.
    EXPECT_EQ(RecoveryLines(), 0) << Log();
}
