#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The authored content tables. Rows live in assets/data/*.json and are read once at start-up
// (content_loader.h). Pictures are asset names, e.g. "cups/cup_03", resolved by the renderer.

/// One level band: the level types a level of this band draws from, uniformly.
struct LevelDataItem {
    /// Row number for the author; not read by the game.
    int32_t id = 0;
    std::vector<int32_t> listTypeLevel;
};

struct LevelData {
    std::vector<LevelDataItem> levelDatas;
};

/// Difficulty label of a level type; not read by the game.
enum class TypeLevel : int32_t { Easy = 0, Hard = 1 };

/// What a recipe of this type holds.
struct TypeLevelDataItem {
    /// Key by which level types are found (first match in table order).
    int32_t id = 0;
    /// Liquid colours, 1 or 2.
    int32_t numberColor = 1;
    /// Seed kinds, 0 to 2.
    int32_t numberSeed = 0;
    /// Topping kinds, 0 to 2.
    int32_t numberTopping = 0;
    TypeLevel type = TypeLevel::Easy;
};

struct TypeLevelData {
    std::vector<TypeLevelDataItem> typeLevels;
};

struct CupDataItem {
    /// Equals the record's position in the table.
    int32_t id = 0;
    /// Picture of the cup body.
    std::string cupSr;
    /// Owned by the player (saved state).
    bool isUnlocked = false;
    /// On the player's cup; exactly one per table (saved state).
    bool isUsed = false;
    bool operator==(const CupDataItem&) const = default;
};

struct CupData {
    /// Authoring flag; not read by the game.
    bool save = false;
    std::vector<CupDataItem> cupDatas;
};

struct LidDataItem {
    /// Equals the record's position in the table.
    int32_t id = 0;
    /// Picture of the lid.
    std::string lidSr;
    bool isUnlocked = false;
    bool isUsed = false;
    bool operator==(const LidDataItem&) const = default;
};

struct LidData {
    bool save = false;
    std::vector<LidDataItem> lidDatas;
};

struct RankDataItem {
    /// Row number for the author; not read by the game.
    int32_t id = 0;
    /// Picture on the level clear screen.
    std::string spriteRank;
    /// Rank letter; "C" is the failing rank.
    std::string type;
    /// Lowest point that earns this rank.
    int32_t point = 0;
    /// Coins paid when a level is cleared with this rank.
    int32_t reward = 0;
    /// Praise on the result stamp, shown followed by "!".
    std::string infoTxt;
};

struct RankData {
    std::vector<RankDataItem> rankDatas;
};

/// Table sizes the game is built around.
namespace ContentLimits {
/// Reward ids below this are cups, the rest lids.
constexpr int MAX_CUPS = 11;
constexpr int LID_COUNT = 50;
constexpr int MIN_LEVEL_ROWS = 5;
/// Levels per row of the level table; levels from ROW_LEVELS * 5 on stay in the last row.
constexpr int ROW_LEVELS = 25;
}  // namespace ContentLimits
