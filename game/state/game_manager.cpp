/*
 * Holds the player's progress and the authored tables, and keeps the saved copy in step with them.
 * At start-up OnEnable lets SaveJournal recover, then either loads the saved values or writes the
 * first-launch defaults. A missing or damaged value is replaced, saved again and logged, so
 * loading does not stop at it. After that, setters change a field and pass it to SaveInt or
 * SaveList, which write at once or, while a SaveGroup is open, queue the value for one common
 * commit. Level rewards and star counts wait in memory until InsLevel saves them with the next
 * level and its recipe.
 */
#include "game/state/game_manager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/levels/recipe_draw.h"
#include "game/state/encrypt_helper.h"
#include "game/state/recipe_check.h"

GameManager* GameManager::Ins = nullptr;

namespace {

// First-launch values.
constexpr int32_t kFirstDecoPrice = 500;
constexpr int32_t kFirstTextStar = 1;
// A level's worth after the first recipe draw; what a lost "Level" falls back to.
constexpr int32_t kFirstLevel = 1;
constexpr int32_t kFirstTypeLevel = 1;
// Loaded values beyond what play can reach count as damage. The ceilings sit far above play
// and far below where the game's arithmetic on them (level + 3, coins + a reward) overflows.
constexpr int32_t kMaxLevel = 1'000'000;
constexpr int32_t kMaxCoins = 1'000'000'000;
// Checked on load only. SetNumberKey does not clamp, so a saved 4 would be reset to 0 at the next
// start.
constexpr int32_t kMaxKeys = 3;
constexpr int32_t kMaxLevelStar = 2;
constexpr int32_t kMaxTextStar = 3 * kMaxLevel + 1;

// A saved list as a save watcher reads it: a cup or lid list by its unlocked ids.
template <class T>
std::optional<std::string> PlainView(const std::vector<T>& list) {
    // Decided at compile time by whether the record has isUnlocked. Unlocked cups 0, 3 and 7 give
    // "0,3,7"; with none unlocked the text is empty but still present, whereas other record types
    // give no view.
    if constexpr (requires(const T& t) { t.isUnlocked; }) {
        std::string ids;
        for (const T& t : list)
            if (t.isUnlocked) ids += (ids.empty() ? "" : ",") + std::to_string(t.id);
        return ids;
    } else {
        return std::nullopt;
    }
}
constexpr int32_t kMaxDecoPrice = 100'000'000;

}  // namespace

GameManager::GameManager(GameContent content)
    : levelData(std::move(content.levelData)),
      rankData(std::move(content.rankData)),
      typeLevelData(std::move(content.typeLevelData)),
      lidData(std::move(content.lidData)),
      cupData(std::move(content.cupData)),
      saveKey_(std::move(content.saveKey)) {}

GameManager::~GameManager() {
    if (Ins == this) Ins = nullptr;
}

SaveStore GameManager::Store() const {
    return SaveStore{engine().prefs(), engine().dataFolder(), saveKey_};
}

void GameManager::Awake() {
    Ins = this;
}

void GameManager::OnEnable() {
    // Must run before the first read, so that everything below sees the data as the journal leaves
    // it.
    if (std::string finished = SaveJournal::Recover(Store()); !finished.empty())
        engine().log().Warning("saved data: " + finished);
    auto& prefs = engine().prefs();
    if (!prefs.HasKey(Fixed::IS_FIRST_PLAY) && HasSavedProgress()) {
        // Only the marker is lost: starting over would throw the player's progress away.
        prefs.SetInt(Fixed::IS_FIRST_PLAY, 1);
        Recovered(Fixed::IS_FIRST_PLAY, "is missing but saved progress exists",
                  "restored it and loaded the progress");
    }
    if (prefs.HasKey(Fixed::IS_FIRST_PLAY))
        LoadSaved();
    else
        FirstLaunch();
    GetTotalLid();
}

void GameManager::Update() {
    if (engine().input().GetDebugKeyDown("L")) SetLevel(level + 3);
}

// --- Start-up ---

bool GameManager::HasSavedProgress() const {
    // One surviving entry or file is enough. A newly added saved value has to be listed here too,
    // or it will not count as progress when it is the only one left.
    const auto& prefs = engine().prefs();
    for (const std::string* key :
         {&Fixed::IS_ON_SOUND, &Fixed::IS_VIBRATION, &Fixed::IS_RATE, &Fixed::IS_TILT,
          &Fixed::LEVEL, &Fixed::TYPE_LEVEL, &Fixed::COINS, &Fixed::NUM_LEVEL_STAR,
          &Fixed::NUM_BUY_DECO_1, &Fixed::NUM_BUY_DECO_2, &Fixed::NUM_KEY, &Fixed::NUM_TXT_STAR})
        if (prefs.HasKey(*key)) return true;
    const auto& folder = engine().dataFolder();
    return folder.Exists(Fixed::LIST_ITEM) || folder.Exists(Fixed::LIST_CUP) ||
           folder.Exists(Fixed::LIST_LID);
}

void GameManager::FirstLaunch() {
    // A kill part-way must leave either nothing (the next start is a first launch again) or
    // every default, never the marker with half of them.
    SaveGroup group(*this);
    pendingSaves_.prefs[Fixed::IS_FIRST_PLAY] = int32_t(1);
    pendingViews_[Fixed::IS_FIRST_PLAY] = "1";
    isFirstLaunch = true;
    SetIsOnSound(true);
    SetIsVibration(true);
    SetIsRate(false);
    SetIsTilt(true);
    // InitFirstLevel ends in InsLevel, which raises this to 1. The queue keeps one value per key,
    // so the 0 is replaced before the group commits.
    SetLevel(0);
    SetNumberLevelStar(0);
    SetCoins(0);
    SetNumberFirstDeco(kFirstDecoPrice);
    SetNumberSecondsDeco(kFirstDecoPrice);
    SetNumberKey(0);
    SetNumTxtStar(kFirstTextStar);
    InitFirstLevel();
}

void GameManager::InitFirstLevel() {
    listItem = NewItemList();
    FirstCup();
    FirstLid();
    idLid = 0;
    idCup = 0;
    InsLevel();
}

// The order matters: LoadListItem checks typeLevel and may draw a recipe for level, so both are
// loaded before it, and Load needs the in-use flags that LoadDecorations sets.
void GameManager::LoadSaved() {
    // Fields are written directly; only a recovered value is saved again.
    isOnSound = LoadIntOr(Fixed::IS_ON_SOUND, 1) == 1;
    isVibration = LoadIntOr(Fixed::IS_VIBRATION, 1) == 1;
    isRate = LoadIntOr(Fixed::IS_RATE, 0) == 1;
    isTilt = LoadIntOr(Fixed::IS_TILT, 1) == 1;
    level = LoadIntOr(Fixed::LEVEL, kFirstLevel, kFirstLevel, kMaxLevel);
    typeLevel = LoadIntOr(Fixed::TYPE_LEVEL, kFirstTypeLevel);
    LoadListItem();
    numberLevelStar = LoadIntOr(Fixed::NUM_LEVEL_STAR, 0, 0, kMaxLevelStar);
    coins = LoadIntOr(Fixed::COINS, 0, 0, kMaxCoins);
    numberFirstDeco =
        LoadIntOr(Fixed::NUM_BUY_DECO_1, kFirstDecoPrice, kFirstDecoPrice, kMaxDecoPrice);
    numberSecondsDeco =
        LoadIntOr(Fixed::NUM_BUY_DECO_2, kFirstDecoPrice, kFirstDecoPrice, kMaxDecoPrice);
    numberKey = LoadIntOr(Fixed::NUM_KEY, 0, 0, kMaxKeys);
    LoadDecorations(Fixed::LIST_LID, lidData.lidDatas);
    LoadDecorations(Fixed::LIST_CUP, cupData.cupDatas);
    numberTextStar = LoadIntOr(Fixed::NUM_TXT_STAR, kFirstTextStar, kFirstTextStar, kMaxTextStar);
    Load();
}

// The range failure is thrown inside the try so that missing, undecodable and out-of-range values
// share one repair. Stored coins of -5 are thus saved as 0 and returned as 0.
int32_t GameManager::LoadIntOr(const std::string& key, int32_t fallback, int32_t min, int32_t max) {
    try {
        int32_t v = EncryptHelper::GetInt(Store(), key);
        if (v >= min && v <= max) return v;
        throw SaveDataError(key, "holds " + std::to_string(v) + ", outside " + std::to_string(min) +
                                     " to " + std::to_string(max));
    } catch (const SaveDataError& e) {
        SaveInt(key, fallback);
        Recovered(key, e.problem, "reset to " + std::to_string(fallback));
        return fallback;
    }
}

void GameManager::LoadListItem() {
    try {
        auto list = EncryptHelper::LoadList<Item>(Store(), Fixed::LIST_ITEM);
        // A recipe that no draw could make can ask the preview for millions of pieces.
        if (std::string problem = RecipeProblem(list); !problem.empty())
            throw SaveDataError(Fixed::LIST_ITEM, problem);
        // The type comes from another entry than the recipe, yet a bad one discards the recipe
        // too, because the two only make sense together: GetRandom replaces both.
        if (!FindTypeLevel(typeLevelData, typeLevel))
            throw SaveDataError(Fixed::TYPE_LEVEL, "holds " + std::to_string(typeLevel) +
                                                       ", which the level type table lacks");
        listItem = std::move(list);
    } catch (const SaveDataError& e) {
        // The first launch's value is a freshly drawn recipe; draw one for the saved level.
        listItem = NewItemList();
        GetRandom();
        Recovered(e.key, e.problem, "drew a new recipe for level " + std::to_string(level));
    }
}

// Ends in one of three ways: an unreadable list is reset, a list that breaks a rule is repaired
// and saved, and a good list is taken over without writing. A file of 8 rows for a table of 11
// leaves rows 8 to 10 locked; saved rows beyond the table's end are dropped.
template <class T>
void GameManager::LoadDecorations(const std::string& key, std::vector<T>& table) {
    std::vector<T> saved;
    std::string problem;
    try {
        saved = EncryptHelper::LoadList<T>(Store(), key);
    } catch (const SaveDataError& e) {
        problem = e.problem;
    }
    if (!problem.empty()) {
        // Nothing usable: the first-launch state (only the first one owned and in use).
        for (auto& r : table) r.isUnlocked = r.isUsed = false;
        if (!table.empty()) table[0].isUnlocked = table[0].isUsed = true;
        SaveList(key, table);
        Recovered(key, problem, "reset to the first-launch decorations");
        return;
    }

    // Flags come from the file by position, pictures always from the table, so a list saved
    // for a shorter table keeps what it has and the new rows start locked.
    std::vector<std::string> repairs;
    if (saved.size() != table.size())
        repairs.push_back("holds " + std::to_string(saved.size()) + " rows for a table of " +
                          std::to_string(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].id = int32_t(i);
        table[i].isUnlocked = i < saved.size() && saved[i].isUnlocked;
        table[i].isUsed = i < saved.size() && saved[i].isUsed;
    }
    // The first row in use wins: with rows 2 and 5 both marked, 2 stays and 5 is cleared. The
    // complaint is added once however many extra rows there are.
    int used = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].isUsed) continue;
        if (used < 0) {
            used = int(i);
        } else {
            table[i].isUsed = false;
            if (repairs.empty() || repairs.back() != "has more than one in use")
                repairs.push_back("has more than one in use");
        }
    }
    // Also reached when the row in use was past the end of a shorter table. Row 0 is unlocked as
    // well, so the fallback is an owned cup or lid.
    if (used < 0 && !table.empty()) {
        table[0].isUsed = table[0].isUnlocked = true;
        repairs.push_back("has none in use");
    }
    if (!repairs.empty()) {
        std::string found;
        for (auto& r : repairs) found += (found.empty() ? "" : ", ") + r;
        SaveList(key, table);
        Recovered(key, found, "kept the saved flags that fit and saved the list again");
    }
}

// Ids equal positions after LoadDecorations, so idLid and idCup serve as indexes in ChangeLid and
// ChangeCup. An empty table leaves them at 0.
void GameManager::Load() {
    // The saved lists already are the tables' record lists; what remains is which is in use.
    idLid = 0;
    for (auto& lid : lidData.lidDatas)
        if (lid.isUsed) {
            idLid = lid.id;
            break;
        }
    idCup = 0;
    for (auto& cup : cupData.cupDatas)
        if (cup.isUsed) {
            idCup = cup.id;
            break;
        }
}

void GameManager::Recovered(const std::string& key, const std::string& problem,
                            const std::string& action) {
    engine().log().Warning("saved data \"" + key + "\" " + problem + ": " + action);
}

void GameManager::FirstCup() {
    auto cups = cupData.cupDatas;
    for (auto& c : cups) c.isUnlocked = c.isUsed = false;
    if (!cups.empty()) cups[0].isUnlocked = cups[0].isUsed = true;
    SetListCup(std::move(cups));
}

void GameManager::FirstLid() {
    auto lids = lidData.lidDatas;
    for (auto& l : lids) l.isUnlocked = l.isUsed = false;
    if (!lids.empty()) lids[0].isUnlocked = lids[0].isUsed = true;
    SetListLid(std::move(lids));
}

void GameManager::RefreshAll() {
    for (auto& item : listItem) item.Refresh();
}

// Recounts rather than returns. Afterwards ChangeLid keeps the number current by adding one for
// each lid it unlocks.
void GameManager::GetTotalLid() {
    totalLid = 0;
    for (auto& lid : lidData.lidDatas)
        if (lid.isUnlocked) ++totalLid;
}

// --- Operations ---

void GameManager::InsLevel() {
    // Reward, star counts, level and recipe go to the store as one batch, so a reward is not saved
    // without the level-up that ends its level.
    SaveGroup group(*this);
    // SetCoins has kept this reward out of the saved total; from here on the full amount is saved,
    // for instance 150 where the store held 100 with 50 waiting.
    if (unsavedReward_ > 0) {
        unsavedReward_ = 0;
        SaveInt(Fixed::COINS, coins);
    }
    if (std::exchange(unsavedStarCount_, false)) {
        SaveInt(Fixed::NUM_LEVEL_STAR, numberLevelStar);
        SaveInt(Fixed::NUM_TXT_STAR, numberTextStar);
    }
    SetLevel(level + 1);
    if (onHideAllLineColor) onHideAllLineColor();
    GetRandom();
    engine().log().Error("Level " + std::to_string(level));
}

void GameManager::GetRandom() {
    SaveGroup group(*this);  // a type without its recipe would score the wrong drink
    RefreshAll();
    std::vector<Item> recipe = listItem;
    int32_t typeId = DrawRecipe(level, levelData, typeLevelData, engine().random(), recipe);
    SetTypeLevel(typeId);
    SetListItem(std::move(recipe));
}

void GameManager::ChangeLid(int32_t id) {
    engine().log().Info("ChangeLid " + std::to_string(id));
    auto& lids = lidData.lidDatas;
    if (id < 0 || id >= int32_t(lids.size())) {
        engine().log().Warning("ChangeLid: no lid " + std::to_string(id));
        return;
    }
    // The old lid is released before the new one is marked; the other way round, choosing the lid
    // already in use would leave none in use.
    if (idLid >= 0 && idLid < int32_t(lids.size())) lids[idLid].isUsed = false;
    lids[id].isUsed = true;
    if (!lids[id].isUnlocked) {
        ++totalLid;
        lids[id].isUnlocked = true;
        // Handlers run before idLid and the saved list are updated, but totalLid already has the
        // new count.
        if (onTotalLidChanged) onTotalLidChanged();
    }
    idLid = id;
    SaveList(Fixed::LIST_LID, lids);
}

void GameManager::ChangeCup(int32_t id) {
    engine().log().Info("ChangeCup " + std::to_string(id));
    auto& cups = cupData.cupDatas;
    if (id < 0 || id >= int32_t(cups.size())) {
        engine().log().Warning("ChangeCup: no cup " + std::to_string(id));
        return;
    }
    if (idCup >= 0 && idCup < int32_t(cups.size())) cups[idCup].isUsed = false;
    cups[id].isUnlocked = true;
    cups[id].isUsed = true;
    idCup = id;
    SaveList(Fixed::LIST_CUP, cups);
}

// --- Setters ---

void GameManager::SaveInt(const std::string& key, int32_t value) {
    // A later save of the same key replaces the queued text, so only the last value is written.
    if (groupDepth_ > 0) {
        pendingSaves_.prefs[key] = EncryptHelper::EncryptInt(value, saveKey_);
        pendingViews_[key] = std::to_string(value);
        return;
    }
    const std::map<std::string, std::string> view{{key, std::to_string(value)}};
    // The watcher hears false before the write and true only after it succeeded. A failed write is
    // logged and the field keeps its new value in memory.
    if (onSave) onSave(false, view);
    if (!EncryptHelper::SetInt(Store(), key, value))
        engine().log().Warning("could not save \"" + key + "\": " + engine().prefs().lastError());
    else if (onSave)
        onSave(true, view);
}

template <class T>
void GameManager::SaveList(const std::string& key, const std::vector<T>& list) {
    const std::optional<std::string> plain = PlainView(list);
    if (groupDepth_ > 0) {
        pendingSaves_.files[key] = EncryptHelper::EncryptString(JsonHelper::ToJson(list), saveKey_);
        if (plain) pendingViews_[key] = *plain;
        return;
    }
    std::map<std::string, std::string> view;
    if (plain) view[key] = *plain;
    if (onSave) onSave(false, view);
    if (!EncryptHelper::SaveList(Store(), key, list))
        engine().log().Warning("could not save \"" + key +
                               "\": " + engine().dataFolder().lastError());
    else if (onSave)
        onSave(true, view);
}

GameManager::SaveGroup::~SaveGroup() {
    // An inner group leaves its values queued; the outermost one commits. GetRandom inside
    // InsLevel inside FirstLaunch therefore makes a single batch.
    if (--owner_.groupDepth_ > 0) return;
    // The queue is emptied before any callback runs, and no group is open by now, so a save made
    // by a handler is written by itself and does not join this batch.
    SaveJournal::Batch batch = std::move(owner_.pendingSaves_);
    owner_.pendingSaves_ = {};
    const std::map<std::string, std::string> view = std::move(owner_.pendingViews_);
    owner_.pendingViews_ = {};
    if (batch.empty()) return;
    if (owner_.onSave) owner_.onSave(false, view);
    std::string error;
    // After a failed commit the values are not queued again; they stay in memory and reach the
    // store only when something saves them anew.
    if (!SaveJournal::Commit(owner_.Store(), batch, error))
        owner_.engine().log().Warning("could not save " +
                                      std::to_string(batch.prefs.size() + batch.files.size()) +
                                      " values together: " + error);
    else if (owner_.onSave)
        owner_.onSave(true, view);
}

void GameManager::SetIsOnSound(bool on) {
    isOnSound = on;
    SaveInt(Fixed::IS_ON_SOUND, on ? 1 : 0);
}
void GameManager::SetIsVibration(bool on) {
    isVibration = on;
    SaveInt(Fixed::IS_VIBRATION, on ? 1 : 0);
}
void GameManager::SetIsRate(bool on) {
    isRate = on;
    SaveInt(Fixed::IS_RATE, on ? 1 : 0);
}
void GameManager::SetIsTilt(bool on) {
    isTilt = on;
    SaveInt(Fixed::IS_TILT, on ? 1 : 0);
}
void GameManager::SetLevel(int32_t v) {
    level = v;
    SaveInt(Fixed::LEVEL, v);
}
void GameManager::SetTypeLevel(int32_t v) {
    typeLevel = v;
    SaveInt(Fixed::TYPE_LEVEL, v);
}
void GameManager::SetListItem(std::vector<Item> list) {
    listItem = std::move(list);
    SaveList(Fixed::LIST_ITEM, listItem);
}
// Returns nothing and leaves coins as they were when v is negative, so a caller that spends must
// compare the price itself.
void GameManager::SetCoins(int32_t v) {
    if (v < 0) {
        engine().log().Warning("Not enough money!");
        return;
    }
    coins = std::min(v, kMaxCoins);  // what loads back without counting as damage
    // A reward still waiting for its level-up stays off the saved total; spending eats into it.
    unsavedReward_ = std::min(unsavedReward_, coins);
    // With 150 coins of which 50 wait, spending 20 saves 130 - 50 = 80. Spending 120 leaves 30,
    // cuts the waiting part to 30 and saves 0.
    SaveInt(Fixed::COINS, coins - unsavedReward_);
}

// Touches memory only. If the game ends before InsLevel, the store still holds the old level and a
// total without this reward, so replaying the level does not pay twice.
void GameManager::PayLevelReward(int32_t reward) {
    if (reward <= 0) return;
    // Capping the reward first keeps the sum at 2,000,000,000 at most, which fits int32_t.
    coins = std::min(coins + std::min(reward, kMaxCoins), kMaxCoins);
    unsavedReward_ = std::min(unsavedReward_ + reward, coins);
}
void GameManager::SetNumberLevelStar(int32_t v) {
    numberLevelStar = v;
    SaveInt(Fixed::NUM_LEVEL_STAR, v);
}
void GameManager::CountStarLevel(int32_t numberLevelStarNow, int32_t numTxtStarNow) {
    numberLevelStar = numberLevelStarNow;
    numberTextStar = numTxtStarNow;
    unsavedStarCount_ = true;
}
// Leaves idCup alone; a caller that changes which cup is in use sets it too, as InitFirstLevel
// does.
void GameManager::SetListCup(std::vector<CupDataItem> list) {
    cupData.cupDatas = std::move(list);
    SaveList(Fixed::LIST_CUP, cupData.cupDatas);
}
void GameManager::SetListLid(std::vector<LidDataItem> list) {
    lidData.lidDatas = std::move(list);
    SaveList(Fixed::LIST_LID, lidData.lidDatas);
}
// LoadSaved accepts 500 and up, so a lower price saved here comes back as 500.
void GameManager::SetNumberFirstDeco(int32_t v) {
    numberFirstDeco = v;
    SaveInt(Fixed::NUM_BUY_DECO_1, v);
}
void GameManager::SetNumberSecondsDeco(int32_t v) {
    numberSecondsDeco = v;
    SaveInt(Fixed::NUM_BUY_DECO_2, v);
}
void GameManager::SetNumberKey(int32_t v) {
    numberKey = v;
    SaveInt(Fixed::NUM_KEY, v);
}
void GameManager::SetNumTxtStar(int32_t v) {
    numberTextStar = v;
    SaveInt(Fixed::NUM_TXT_STAR, v);
}
