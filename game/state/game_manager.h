#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/levels/item.h"
#include "game/state/content_loader.h"
#include "game/state/content_tables.h"
#include "game/state/save_journal.h"
#include "game/state/save_store.h"

/// Everything the game remembers between launches: settings, progress, the current level's
/// recipe and the unlock and use state of every cup and lid, plus the content tables.
///
/// Every saved value is a property whose setter writes the field and saves at once; there is no
/// save step. Enabling the component loads everything, or on the very first launch writes the
/// defaults and draws the first recipe. Saved data damaged from outside is recovered value by
/// value (see Load paths in the .cpp): the value's first-launch default is used and saved back,
/// with one log line naming the key.
class GameManager : public engine::Behaviour<GameManager> {
public:
    /// The one instance, set in Awake.
    static GameManager* Ins;
    /// This run wrote the first-play marker: the player has never played before.
    bool isFirstLaunch = false;

    /// Saved keys: preference entries, and file names in the data folder for the lists.
    struct Fixed {
        static inline const std::string IS_FIRST_PLAY = "Is First Play 1";
        static inline const std::string IS_ON_SOUND = "Is On Sound";
        static inline const std::string IS_VIBRATION = "Is Vibration";
        static inline const std::string IS_RATE = "Is Rate";
        static inline const std::string IS_TILT = "Is Tilt";
        static inline const std::string LEVEL = "Level";
        static inline const std::string TYPE_LEVEL = "Type Level";
        static inline const std::string LIST_ITEM = "List Item";
        static inline const std::string COINS = "Coins";
        static inline const std::string NUM_LEVEL_STAR = "Number Level Star";
        static inline const std::string LIST_CUP = "List Cup";
        static inline const std::string LIST_LID = "List Lid";
        static inline const std::string NUM_BUY_DECO_1 = "Number Buy First Deco";
        static inline const std::string NUM_BUY_DECO_2 = "Number Buy Seconds Deco";
        static inline const std::string NUM_KEY = "Number Key";
        static inline const std::string NUM_TXT_STAR = "Number Text Star";
    };

    explicit GameManager(GameContent content);
    GameManager(const GameManager&) = default;
    ~GameManager() override;

    // Content tables, handed in by the scene. The cup and lid record lists are game state: the
    // saved lists replace them at start-up.
    LevelData levelData;
    RankData rankData;
    TypeLevelData typeLevelData;
    LidData lidData;
    CupData cupData;

    /// The HUD's lid count refresh (UIMain::GetTotalLid); called when ChangeLid unlocks a lid.
    std::function<void()> onTotalLidChanged;
    /// The HUD's target colour lines (UIMain::HideAllLineColor); hidden when a level begins.
    std::function<void()> onHideAllLineColor;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // --- Properties: reading returns the field, setting saves at once ---
    bool IsOnSound() const { return isOnSound; }
    void SetIsOnSound(bool on);
    bool IsVibration() const { return isVibration; }
    void SetIsVibration(bool on);
    bool IsRate() const { return isRate; }
    void SetIsRate(bool on);
    bool IsTilt() const { return isTilt; }
    void SetIsTilt(bool on);
    int32_t Level() const { return level; }
    void SetLevel(int32_t v);
    /// Id of the level type of the current recipe.
    int32_t TypeLevel() const { return typeLevel; }
    void SetTypeLevel(int32_t v);
    /// Target recipe of the current level: 13 slots.
    const std::vector<Item>& ListItem() const { return listItem; }
    void SetListItem(std::vector<Item> list);
    int32_t Coins() const { return coins; }
    /// A negative total is refused with "Not enough money!" in the log; nothing changes.
    void SetCoins(int32_t v);
    /// Adds a cleared level's reward to Coins at once, but saves it with the next InsLevel, so
    /// that a kill before the level has moved on cannot pay the reward twice.
    void PayLevelReward(int32_t reward);
    int32_t NumberLevelStar() const { return numberLevelStar; }
    void SetNumberLevelStar(int32_t v);
    /// A claimed star level's place in its cycle (NumberLevelStar, NumTxtStar): set at once,
    /// saved with the next InsLevel like its coins, so that a kill before the level has moved on
    /// leaves neither the star counted without its coins nor the coins without the star.
    void CountStarLevel(int32_t numberLevelStar, int32_t numTxtStar);
    /// The cup table's records (one list: the table's state is what is saved).
    const std::vector<CupDataItem>& ListCup() const { return cupData.cupDatas; }
    void SetListCup(std::vector<CupDataItem> list);
    const std::vector<LidDataItem>& ListLid() const { return lidData.lidDatas; }
    void SetListLid(std::vector<LidDataItem> list);
    /// Coin price of the next random lid from the first and the second shop list.
    int32_t NumberFirstDeco() const { return numberFirstDeco; }
    void SetNumberFirstDeco(int32_t v);
    int32_t NumberSecondsDeco() const { return numberSecondsDeco; }
    void SetNumberSecondsDeco(int32_t v);
    int32_t NumberKey() const { return numberKey; }
    void SetNumberKey(int32_t v);
    /// Number on the first reward cell of the star level screen.
    int32_t NumTxtStar() const { return numberTextStar; }
    void SetNumTxtStar(int32_t v);
    // Derived, not saved.
    int32_t IDLid() const { return idLid; }
    void SetIDLid(int32_t v) { idLid = v; }
    int32_t IDCup() const { return idCup; }
    void SetIDCup(int32_t v) { idCup = v; }
    int32_t TotalLid() const { return totalLid; }
    void SetTotalLid(int32_t v) { totalLid = v; }

    // --- Operations ---
    /// Next level and its recipe.
    void InsLevel();
    /// Draws a recipe for the current level into ListItem and saves it with TypeLevel.
    void GetRandom();
    /// First launch: fresh recipe slots, first cup and lid, then the first level.
    void InitFirstLevel();
    /// Puts lid `id` in use, unlocking it if needed. Ids outside the table are refused.
    void ChangeLid(int32_t id);
    /// Puts cup `id` in use, unlocking it. Ids outside the table are refused.
    void ChangeCup(int32_t id);

    /// The store the saved values go to (valid once attached to a node).
    SaveStore Store() const;

    /// The values of one save in plain text by key (an integer in decimal, the cup and lid
    /// lists as their unlocked ids, "0,3"): once as the write begins (`landed` false) and once
    /// it is on disk. What was on disk before the first notice, and a write that fails, are
    /// not told. For tools that check that a kill loses nothing; unset in play.
    using SaveWatcher =
        std::function<void(bool landed, const std::map<std::string, std::string>& values)>;
    SaveWatcher onSave;

    /// Saves made while one is alive land together or not at all (see SaveJournal). Groups nest;
    /// the outermost one lands the batch when it ends. For a change whose parts must not be
    /// split by a kill (a purchase: the coins, the price and what was bought).
    class SaveGroup {
    public:
        explicit SaveGroup(GameManager& owner) : owner_(owner) { ++owner_.groupDepth_; }
        ~SaveGroup();
        SaveGroup(const SaveGroup&) = delete;
        SaveGroup& operator=(const SaveGroup&) = delete;

    private:
        GameManager& owner_;
    };

private:
    void FirstLaunch();
    void LoadSaved();
    bool HasSavedProgress() const;
    void FirstCup();
    void FirstLid();
    void Load();
    void RefreshAll();
    void GetTotalLid();

    void SaveInt(const std::string& key, int32_t value);
    template <class T>
    void SaveList(const std::string& key, const std::vector<T>& list);
    /// The saved integer, or on damage `fallback`, saved back and logged. Values outside `min`
    /// to `max` count as damage.
    int32_t LoadIntOr(const std::string& key, int32_t fallback, int32_t min = INT32_MIN,
                      int32_t max = INT32_MAX);
    void LoadListItem();
    template <class T>
    void LoadDecorations(const std::string& key, std::vector<T>& table);
    void Recovered(const std::string& key, const std::string& problem, const std::string& action);

    std::string saveKey_;
    int groupDepth_ = 0;
    SaveJournal::Batch pendingSaves_;
    std::map<std::string, std::string> pendingViews_;  // pendingSaves_ in plain text, for onSave
    // Coins of a level reward not saved yet: they land with the level-up.
    int32_t unsavedReward_ = 0;
    // A claimed star level's counters not saved yet: they land with the level-up too.
    bool unsavedStarCount_ = false;

    // Saved state, in the order of the saved keys' table.
    bool isOnSound = true;
    bool isVibration = true;
    bool isRate = false;
    bool isTilt = true;
    int32_t level = 0;
    int32_t typeLevel = 0;
    std::vector<Item> listItem;
    int32_t coins = 0;
    int32_t numberLevelStar = 0;
    int32_t numberFirstDeco = 0;
    int32_t numberSecondsDeco = 0;
    int32_t idLid = 0;
    int32_t idCup = 0;
    int32_t numberKey = 0;
    int32_t totalLid = 0;
    int32_t numberTextStar = 0;
};
