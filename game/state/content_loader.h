#pragma once
#include <stdexcept>
#include <string>

#include "game/state/content_tables.h"

/// Everything authored that the progress store is handed at start-up.
struct GameContent {
    LevelData levelData;
    RankData rankData;
    TypeLevelData typeLevelData;
    LidData lidData;
    CupData cupData;
    /// Six ASCII letters, upper and lower case mixed: the scramble key of saved values. Saved
    /// data can only be read back with the key it was written with, so it never changes.
    std::string saveKey;
};

/// A content file or row the game cannot run with. `row` is the 0-based position in the
/// table's list, -1 for a problem with the file as a whole; `field` is empty then too.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int row, std::string field, const std::string& problem);
    const std::string file;
    const int row;
    const std::string field;
};

namespace ContentFiles {
constexpr const char* LEVELS = "levels.json";
constexpr const char* LEVEL_TYPES = "level_types.json";
constexpr const char* CUPS = "cups.json";
constexpr const char* LIDS = "lids.json";
constexpr const char* RANKS = "ranks.json";
constexpr const char* SETTINGS = "settings.json";
}  // namespace ContentFiles

/// assets/data of this checkout, or $MIXCUP_ASSETS/data when that is set.
std::string GameContentDir();

/// Reads and checks every table in `dataDir`. Throws ContentError naming file, row and field.
GameContent LoadGameContent(const std::string& dataDir);

// One file's text each, as LoadGameContent reads them; shape and value checks of that file only.
LevelData ParseLevelData(const std::string& jsonText);
TypeLevelData ParseTypeLevelData(const std::string& jsonText);
CupData ParseCupData(const std::string& jsonText);
LidData ParseLidData(const std::string& jsonText);
RankData ParseRankData(const std::string& jsonText);
/// The scramble key from the settings file.
std::string ParseSaveKey(const std::string& jsonText);

/// The properties the code relies on, across tables (level rows name existing level types, the
/// first four level types exist, table sizes, the rank ladder covers 75 to 100).
void ValidateGameContent(const GameContent& content);
