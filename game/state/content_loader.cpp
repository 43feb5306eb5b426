/*
 * Turns the authored JSON files into checked tables and stops at the first fault with a
 * ContentError. LoadGameContent reads the files one by one through ReadContentFile, hands each
 * text to its parser and calls ValidateGameContent last, because that compares tables read from
 * different files. A table parser goes through ParseFile and ForEachRow and reads each row through
 * a Fields object, which refuses unknown, missing and wrongly typed fields. The parsers work from
 * text alone and keep no state between calls, so they can be run without the file system.
 */
#include "game/state/content_loader.h"

#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/storage/data_folder.h"

using nlohmann::json;

namespace {

// Parts that do not apply are left out of the message: row -1 and an empty field add nothing. A
// fault in the fourth level row reads "levels.json: row 3: id: is missing", since rows count from
// 0.
std::string Describe(const std::string& file, int row, const std::string& field,
                     const std::string& problem) {
    std::string text = file;
    if (row >= 0) text += ": row " + std::to_string(row);
    if (!field.empty()) text += ": " + field;
    return text + ": " + problem;
}

// Callers may treat the result as an object, because a document whose root is a list or a plain
// value is refused here. The ContentError thrown inside the try is no json::exception, so it
// passes the catch unchanged.
json ParseFile(const std::string& file, const std::string& text) {
    try {
        json doc = json::parse(text);
        if (!doc.is_object()) throw ContentError(file, -1, "", "must be a JSON object");
        return doc;
    } catch (const json::exception& e) {
        // Parse errors, and numbers beyond double range, which the reader reports apart.
        throw ContentError(file, -1, "", std::string("not valid JSON: ") + e.what());
    }
}

/// Reads the fields of one JSON object, naming file, row and field in every complaint.
class Fields {
public:
    // An unknown name is an error rather than ignored, so a misspelt optional field such as
    // "isUsd" is reported instead of quietly taking its fallback. A new field must therefore be
    // added to the caller's allowed list as well as read.
    Fields(const std::string& file, int row, const json& object,
           std::initializer_list<const char*> allowed)
        : file_(file), row_(row), object_(object) {
        if (!object.is_object()) Fail("", "must be a JSON object");
        std::set<std::string> known(allowed.begin(), allowed.end());
        for (auto& [name, value] : object.items())
            if (!known.count(name)) Fail(name, "is not a field of this table");
    }

    // Never returns, which is what lets callers use the value straight after their check; Need
    // dereferences its pointer on that ground.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(file_, row_, field, problem);
    }

    // Gives null only for an absent field. A field written as JSON null is found, so Bool refuses
    // it instead of using the fallback.
    const json* Find(const char* field) const {
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }
    const json& Need(const char* field) const {
        const json* v = Find(field);
        if (!v) Fail(field, "is missing");
        return *v;
    }
    int32_t Int(const char* field) const { return AsInt(field, Need(field)); }
    int32_t IntIn(const char* field, int lo, int hi) const {
        int32_t v = Int(field);
        if (v < lo || v > hi)
            Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                            " (is " + std::to_string(v) + ")");
        return v;
    }
    bool Bool(const char* field, bool fallback) const {
        const json* v = Find(field);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(field, "must be true or false");
        return v->get<bool>();
    }
    std::string Text(const char* field) const {
        const json& v = Need(field);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(field, "must be a non-empty text");
        return v.get<std::string>();
    }
    std::vector<int32_t> IntList(const char* field) const {
        const json& v = Need(field);
        if (!v.is_array()) Fail(field, "must be a list of whole numbers");
        std::vector<int32_t> out;
        for (auto& e : v) out.push_back(AsInt(field, e));
        return out;
    }
    const json& List(const char* field) const {
        const json& v = Need(field);
        if (!v.is_array()) Fail(field, "must be a list");
        return v;
    }

private:
    // The one place where a JSON number becomes an int32_t. 3.0 is refused, because the JSON
    // library stores a number written with a fraction or exponent as floating point.
    int32_t AsInt(const char* field, const json& v) const {
        if (!v.is_number_integer()) Fail(field, "must be a whole number");
        auto n = v.get<int64_t>();
        // Must come before the signed range test: reading a large unsigned number as int64_t
        // wraps, so 18446744073709551615 becomes -1 in n and would pass as an ordinary value.
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX))
            Fail(field, "is too large");
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            Fail(field, "is out of range");
        return static_cast<int32_t>(n);
    }

    // Both this and object_ are references, so a Fields must not outlive the file name and the
    // parsed document it was made from.
    const std::string& file_;
    int row_;
    const json& object_;
};

/// The list member `member` of the file's root object, each row handed to `row`.
template <class RowFn>
void ForEachRow(const std::string& file, const json& doc, const char* member,
                std::initializer_list<const char*> rootFields, RowFn row) {
    // The root object goes through the same field checks, with row -1 so that messages name no
    // row.
    Fields root(file, -1, doc, rootFields);
    const json& list = root.List(member);
    for (size_t i = 0; i < list.size(); ++i) row(static_cast<int>(i), list[i]);
}

std::string ReadContentFile(const std::string& dir, const char* file) {
    auto text = engine::storage::ReadFile(dir + "/" + file);
    if (!text) throw ContentError(file, -1, "", "cannot be read from " + dir);
    return *text;
}

void CheckDecorations(const char* file, const char* field, size_t count, size_t minCount,
                      size_t maxCount) {
    if (count < minCount || count > maxCount) {
        std::string want = minCount == maxCount
                               ? std::to_string(minCount)
                               : std::to_string(minCount) + " to " + std::to_string(maxCount);
        throw ContentError(file, -1, field,
                           "must hold " + want + " rows (holds " + std::to_string(count) + ")");
    }
}

}  // namespace

// The base class is built before the members, so Describe reads the parameters while they still
// hold their text. Moving them into the members first could leave the message without file and
// field.
ContentError::ContentError(std::string file_, int row_, std::string field_,
                           const std::string& problem)
    : std::runtime_error(Describe(file_, row_, field_, problem)),
      file(std::move(file_)),
      row(row_),
      field(std::move(field_)) {}

std::string GameContentDir() {
    if (const char* assets = std::getenv("MIXCUP_ASSETS"); assets && *assets)
        return std::string(assets) + "/data";
    return std::string(MIXCUP_SOURCE_DIR) + "/assets/data";
}

LevelData ParseLevelData(const std::string& text) {
    const std::string file = ContentFiles::LEVELS;
    LevelData out;
    ForEachRow(file, ParseFile(file, text), "levelDatas", {"levelDatas"},
               [&](int r, const json& row) {
                   Fields f(file, r, row, {"id", "listTypeLevel"});
                   LevelDataItem item;
                   item.id = f.Int("id");
                   item.listTypeLevel = f.IntList("listTypeLevel");
                   if (item.listTypeLevel.empty()) f.Fail("listTypeLevel", "must not be empty");
                   out.levelDatas.push_back(std::move(item));
               });
    return out;
}

// Ids are not compared with the row position as they are for cups and lids, since level rows refer
// to types by id. The label is matched exactly: "easy" is refused.
TypeLevelData ParseTypeLevelData(const std::string& text) {
    const std::string file = ContentFiles::LEVEL_TYPES;
    TypeLevelData out;
    ForEachRow(
        file, ParseFile(file, text), "typeLevels", {"typeLevels"}, [&](int r, const json& row) {
            Fields f(file, r, row, {"id", "numberColor", "numberSeed", "numberTopping", "type"});
            TypeLevelDataItem item;
            item.id = f.Int("id");
            // The recipe draw has room for two values per group.
            item.numberColor = f.IntIn("numberColor", 1, 2);
            item.numberSeed = f.IntIn("numberSeed", 0, 2);
            item.numberTopping = f.IntIn("numberTopping", 0, 2);
            std::string label = f.Text("type");
            if (label == "Easy")
                item.type = TypeLevel::Easy;
            else if (label == "Hard")
                item.type = TypeLevel::Hard;
            else
                f.Fail("type", "must be \"Easy\" or \"Hard\" (is \"" + label + "\")");
            out.typeLevels.push_back(item);
        });
    return out;
}

// The document is kept in a variable because it is read twice, for the save flag and for the rows.
// Both reads check the root object, so both lists of allowed names must hold "save" and
// "cupDatas".
CupData ParseCupData(const std::string& text) {
    const std::string file = ContentFiles::CUPS;
    CupData out;
    json doc = ParseFile(file, text);
    out.save = Fields(file, -1, doc, {"save", "cupDatas"}).Bool("save", false);
    ForEachRow(file, doc, "cupDatas", {"save", "cupDatas"}, [&](int r, const json& row) {
        Fields f(file, r, row, {"id", "cupSr", "isUnlocked", "isUsed"});
        CupDataItem item;
        item.id = f.Int("id");
        // GameManager uses cup ids as indexes into the table, so the id must be the position: row
        // 4 must carry id 4.
        if (item.id != r) f.Fail("id", "must equal the row's position " + std::to_string(r));
        item.cupSr = f.Text("cupSr");
        // Both flags may be left out. GameManager overwrites them at start-up, from the saved list
        // or with the first-launch state, in which only row 0 is unlocked and in use.
        item.isUnlocked = f.Bool("isUnlocked", false);
        item.isUsed = f.Bool("isUsed", false);
        out.cupDatas.push_back(std::move(item));
    });
    CheckDecorations(ContentFiles::CUPS, "cupDatas", out.cupDatas.size(), 1,
                     ContentLimits::MAX_CUPS);
    return out;
}

// Follows ParseCupData step for step, but the count must be exact: 49 or 51 lids are refused, not
// only an empty list.
LidData ParseLidData(const std::string& text) {
    const std::string file = ContentFiles::LIDS;
    LidData out;
    json doc = ParseFile(file, text);
    out.save = Fields(file, -1, doc, {"save", "lidDatas"}).Bool("save", false);
    ForEachRow(file, doc, "lidDatas", {"save", "lidDatas"}, [&](int r, const json& row) {
        Fields f(file, r, row, {"id", "lidSr", "isUnlocked", "isUsed"});
        LidDataItem item;
        item.id = f.Int("id");
        if (item.id != r) f.Fail("id", "must equal the row's position " + std::to_string(r));
        item.lidSr = f.Text("lidSr");
        item.isUnlocked = f.Bool("isUnlocked", false);
        item.isUsed = f.Bool("isUsed", false);
        out.lidDatas.push_back(std::move(item));
    });
    CheckDecorations(ContentFiles::LIDS, "lidDatas", out.lidDatas.size(), ContentLimits::LID_COUNT,
                     ContentLimits::LID_COUNT);
    return out;
}

RankData ParseRankData(const std::string& text) {
    const std::string file = ContentFiles::RANKS;
    RankData out;
    ForEachRow(
        file, ParseFile(file, text), "rankDatas", {"rankDatas"}, [&](int r, const json& row) {
            Fields f(file, r, row, {"id", "spriteRank", "type", "point", "reward", "infoTxt"});
            RankDataItem item;
            item.id = f.Int("id");
            item.spriteRank = f.Text("spriteRank");
            item.type = f.Text("type");
            item.point = f.IntIn("point", 0, 100);
            item.reward = f.IntIn("reward", 0, std::numeric_limits<int32_t>::max());
            item.infoTxt = f.Text("infoTxt");
            out.rankDatas.push_back(std::move(item));
        });
    return out;
}

std::string ParseSaveKey(const std::string& text) {
    const std::string file = ContentFiles::SETTINGS;
    json doc = ParseFile(file, text);
    Fields f(file, -1, doc, {"saveKey"});
    std::string key = f.Text("saveKey");
    // letters starts as the length test, so a key of the wrong length stays refused whatever its
    // characters are. The comparisons accept ASCII letters only and do not depend on the locale,
    // as std::isalpha would.
    bool upper = false, lower = false, letters = key.size() == 6;
    for (char c : key) {
        upper |= c >= 'A' && c <= 'Z';
        lower |= c >= 'a' && c <= 'z';
        letters &= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    if (!letters || !upper || !lower)
        f.Fail("saveKey", "must be six ASCII letters mixing upper and lower case");
    return key;
}

// Throws at the first broken rule and changes nothing. Several tests repeat what the parsers did,
// so a GameContent filled in some other way is held to them too.
void ValidateGameContent(const GameContent& c) {
    const auto& types = c.typeLevelData.typeLevels;
    std::set<int32_t> typeIds;
    for (auto& t : types) typeIds.insert(t.id);
    // The first four levels ask for these level types by id.
    for (int32_t needed : {1, 6, 9, 14})
        if (!typeIds.count(needed))
            throw ContentError(ContentFiles::LEVEL_TYPES, -1, "id",
                               "needs a level type with id " + std::to_string(needed));

    const auto& rows = c.levelData.levelDatas;
    if (rows.size() < size_t(ContentLimits::MIN_LEVEL_ROWS))
        throw ContentError(ContentFiles::LEVELS, -1, "levelDatas",
                           "must hold at least 5 rows (holds " + std::to_string(rows.size()) + ")");
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].listTypeLevel.empty())
            throw ContentError(ContentFiles::LEVELS, int(r), "listTypeLevel", "must not be empty");
        for (int32_t id : rows[r].listTypeLevel)
            if (!typeIds.count(id))
                throw ContentError(ContentFiles::LEVELS, int(r), "listTypeLevel",
                                   "names level type " + std::to_string(id) +
                                       ", which level_types.json does not have");
    }

    CheckDecorations(ContentFiles::CUPS, "cupDatas", c.cupData.cupDatas.size(), 1,
                     ContentLimits::MAX_CUPS);
    CheckDecorations(ContentFiles::LIDS, "lidDatas", c.lidData.lidDatas.size(),
                     ContentLimits::LID_COUNT, ContentLimits::LID_COUNT);
    for (size_t i = 0; i < c.cupData.cupDatas.size(); ++i)
        if (c.cupData.cupDatas[i].id != int32_t(i))
            throw ContentError(ContentFiles::CUPS, int(i), "id", "must equal the row's position");
    for (size_t i = 0; i < c.lidData.lidDatas.size(); ++i)
        if (c.lidData.lidDatas[i].id != int32_t(i))
            throw ContentError(ContentFiles::LIDS, int(i), "id", "must equal the row's position");

    // The rank ladder: the failing rank first, then passing ranks whose ranges cover 75 to 99
    // with no gap, and the rank for 100 last.
    const auto& ranks = c.rankData.rankDatas;
    const char* rf = ContentFiles::RANKS;
    // Comes first because the tests below use front(), back() and ranks[1], which need that many
    // rows.
    if (ranks.size() < 3)
        throw ContentError(rf, -1, "rankDatas",
                           "needs the failing rank, at least one passing rank and the rank for "
                           "100");
    if (ranks.front().type != "C")
        throw ContentError(rf, 0, "type", "the first row must be the failing rank \"C\"");
    // Strictly rising points leave no doubt which rank a point belongs to: 0, 75, 90, 100 passes,
    // while 0, 75, 75, 100 fails at row 2.
    for (size_t i = 1; i < ranks.size(); ++i) {
        if (ranks[i].type == "C")
            throw ContentError(rf, int(i), "type", "only the first row may be the failing rank");
        if (ranks[i].point <= ranks[i - 1].point)
            throw ContentError(rf, int(i), "point", "must be above the previous row's point");
    }
    // With a first passing rank at 80, the points 75 to 79 would have no passing rank.
    if (ranks[1].point > 75)
        throw ContentError(rf, 1, "point",
                           "must be at most 75, so that every passing point has a rank");
    if (ranks.back().point != 100)
        throw ContentError(rf, int(ranks.size() - 1), "point",
                           "the last row is the rank for 100 and must have point 100");

    // Only the length is tested again; the mix of upper and lower case is checked in ParseSaveKey
    // alone.
    if (c.saveKey.size() != 6)
        throw ContentError(ContentFiles::SETTINGS, -1, "saveKey", "must be six letters");
}

GameContent LoadGameContent(const std::string& dir) {
    GameContent c;
    c.levelData = ParseLevelData(ReadContentFile(dir, ContentFiles::LEVELS));
    c.typeLevelData = ParseTypeLevelData(ReadContentFile(dir, ContentFiles::LEVEL_TYPES));
    c.cupData = ParseCupData(ReadContentFile(dir, ContentFiles::CUPS));
    c.lidData = ParseLidData(ReadContentFile(dir, ContentFiles::LIDS));
    c.rankData = ParseRankData(ReadContentFile(dir, ContentFiles::RANKS));
    c.saveKey = ParseSaveKey(ReadContentFile(dir, ContentFiles::SETTINGS));
    ValidateGameContent(c);
    return c;
}
