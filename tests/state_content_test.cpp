/*
 * Pins the shipped game tables down as they are, then spoils copies of them and expects the loader
 * to turn each copy down. The shipped folder is only read: every spoiled case works in its own
 * temporary copy. LoadGameContent either returns the whole content or throws a ContentError, and
 * the tests compare its file, row and field with the expected place. A row of -1 is expected where
 * the error blames no single row.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/storage/data_folder.h"
#include "game/levels/recipe_draw.h"
#include "game/state/content_loader.h"
#include "state_temp_dir.h"

using nlohmann::ordered_json;

namespace {

// Counts the ingredients a level type mixes; type 14, with two colours, one seed and one topping,
// gives 4.
int Ingredients(const TypeLevelDataItem& t) {
    return t.numberColor + t.numberSeed + t.numberTopping;
}

// Pads the number to two digits, so "cups/cup_" and 7 give "cups/cup_07". The result is cut at 31
// characters, the buffer less its closing null.
std::string Numbered(const char* prefix, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
    return buf;
}

}  // namespace

TEST(Content, ShippedTablesLoadWithTheRowsTheGameIsBuiltAround) {
    GameContent c = LoadGameContent(GameContentDir());

    ASSERT_GE(c.typeLevelData.typeLevels.size(), 16u);
    struct Shape {
        int id, colours, seeds, toppings;
    };
    // One colour; two colours; one colour and a seed; two colours, a seed and a topping.
    for (Shape s : {Shape{1, 1, 0, 0}, {6, 2, 0, 0}, {9, 1, 1, 0}, {14, 2, 1, 1}}) {
        const TypeLevelDataItem* t = FindTypeLevel(c.typeLevelData, s.id);
        // Has to stop the test, since the pointer is read on the next lines.
        ASSERT_NE(t, nullptr) << s.id;
        EXPECT_EQ(t->numberColor, s.colours) << s.id;
        EXPECT_EQ(t->numberSeed, s.seeds) << s.id;
        EXPECT_EQ(t->numberTopping, s.toppings) << s.id;
    }

    // Difficulty rises through the rows: more ingredients per recipe on average.
    ASSERT_EQ(c.levelData.levelDatas.size(), 5u);
    // Starting from 0 asks of the first row only that its mean is above 0; each later row must
    // beat the one before it strictly.
    double previous = 0;
    for (const auto& row : c.levelData.levelDatas) {
        double sum = 0;
        // The pointer is used unchecked because a row naming an unknown type id does not load, as
        // the case that appends 99 below expects.
        for (int id : row.listTypeLevel) sum += Ingredients(*FindTypeLevel(c.typeLevelData, id));
        // The sum is a double, so nothing is rounded: a row of types 1 and 6 has the mean (1 + 2)
        // / 2 = 1.5. An empty row, which would divide by zero, is refused on loading.
        double mean = sum / row.listTypeLevel.size();
        EXPECT_GT(mean, previous) << "row " << row.id;
        previous = mean;
    }

    ASSERT_EQ(c.cupData.cupDatas.size(), 11u);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(c.cupData.cupDatas[i].cupSr, Numbered("cups/cup_", i));
    ASSERT_EQ(c.lidData.lidDatas.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(c.lidData.lidDatas[i].lidSr, Numbered("lids/lid_", i));

    const auto& ranks = c.rankData.rankDatas;
    EXPECT_EQ(ranks.front().type, "C");
    EXPECT_EQ(ranks.back().point, 100);
    // Strictly rising: two neighbouring ranks with the same reward fail.
    for (size_t i = 1; i < ranks.size(); ++i) EXPECT_GT(ranks[i].reward, ranks[i - 1].reward);
    for (const auto& r : ranks) {
        EXPECT_EQ(r.spriteRank, "ranks/rank_" + r.type);
        EXPECT_FALSE(r.infoTxt.empty());
    }
    EXPECT_EQ(c.saveKey.size(), 6u);
}

namespace {

// One way to spoil a table, with the place the error must name. Either `damage` edits the parsed
// file or, if it is null, `text` replaces the file whole.
struct Broken {
    const char* file;
    std::function<void(ordered_json&)> damage;  // null: write `text` instead
    const char* text;
    // Position in the table's array counted from 0, not the row's id; -1 if no row is to blame.
    int row;
    const char* field;
};

}  // namespace

TEST(Content, ATableThatBreaksAPropertyIsRefusedNamingFileRowAndField) {
    const Broken cases[] = {
        {"levels.json",
         [](auto& j) { j["levelDatas"][2]["listTypeLevel"] = ordered_json::array(); }, nullptr, 2,
         "listTypeLevel"},
        {"levels.json", [](auto& j) { j["levelDatas"][1]["listTypeLevel"].push_back(99); }, nullptr,
         1, "listTypeLevel"},
        {"levels.json", [](auto& j) { j["levelDatas"].erase(4); }, nullptr, -1, "levelDatas"},
        {"level_types.json", [](auto& j) { j["typeLevels"][3]["numberSeed"] = 3; }, nullptr, 3,
         "numberSeed"},
        {"level_types.json", [](auto& j) { j["typeLevels"][5]["numberColor"] = "2"; }, nullptr, 5,
         "numberColor"},
        {"level_types.json", [](auto& j) { j["typeLevels"][0]["type"] = "Medium"; }, nullptr, 0,
         "type"},
        {"level_types.json", [](auto& j) { j["typeLevels"][13]["id"] = 140; }, nullptr, -1, "id"},
        {"cups.json",
         [](auto& j) {
             // The new id 11 correctly follows 0 to 10, so only the count of 12 is wrong, and the
             // array is blamed instead of a row.
             j["cupDatas"].push_back({{"id", 11}, {"cupSr", "x"}});
         },
         nullptr, -1, "cupDatas"},
        {"cups.json", [](auto& j) { j["cupDatas"][4]["id"] = 5; }, nullptr, 4, "id"},
        {"lids.json", [](auto& j) { j["lidDatas"].erase(49); }, nullptr, -1, "lidDatas"},
        {"lids.json", [](auto& j) { j["lidDatas"][17]["lidSr"] = ""; }, nullptr, 17, "lidSr"},
        {"lids.json", [](auto& j) { j["lidDatas"][3]["lidSR"] = "lids/lid_03"; }, nullptr, 3,
         "lidSR"},
        {"ranks.json", [](auto& j) { j["rankDatas"][0]["type"] = "B"; }, nullptr, 0, "type"},
        {"ranks.json", [](auto& j) { j["rankDatas"][1]["point"] = 76; }, nullptr, 1, "point"},
        {"ranks.json", [](auto& j) { j["rankDatas"][2]["point"] = 75; }, nullptr, 2, "point"},
        {"ranks.json", [](auto& j) { j["rankDatas"].back()["point"] = 99; }, nullptr, 4, "point"},
        {"ranks.json", nullptr, "{\"rankDatas\": [", -1, ""},
        // A number beyond double range is not a parse error to the JSON reader (found by fuzzing).
        {"ranks.json", nullptr, "{\"rankDatas\": [{\"point\": 3.00019e83899341}]}", -1, ""},
        {"settings.json", [](auto& j) { j["saveKey"] = "abcdef"; }, nullptr, -1, "saveKey"},
    };
    for (const Broken& b : cases) {
        TempDir tmp;
        // Copied anew for each case, so that one case's damage cannot trigger the error expected
        // of the next.
        std::filesystem::copy(GameContentDir(), tmp.path(),
                              std::filesystem::copy_options::recursive);
        std::string text;
        if (b.damage) {
            auto doc = ordered_json::parse(*engine::storage::ReadFile(tmp / b.file));
            b.damage(doc);
            text = doc.dump(2);
        } else {
            // Written as it stands, because JSON that does not parse cannot be made by editing a
            // parsed document.
            text = b.text;
        }
        // If this write failed, the copy would still be intact and the case would prove nothing.
        ASSERT_TRUE(engine::storage::WriteFileAtomic(tmp / b.file, text));
        try {
            LoadGameContent(tmp.path());
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << b.file << " row " << b.row << " " << b.field << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, b.file) << e.what();
            EXPECT_EQ(e.row, b.row) << e.what();
            EXPECT_EQ(e.field, b.field) << e.what();
            std::string message = e.what();
            // Searching backwards from position 0 can match only there, so this checks that the
            // message starts with the file name.
            EXPECT_EQ(message.rfind(b.file, 0), 0u) << message;
            if (b.row >= 0) {
                EXPECT_NE(message.find("row " + std::to_string(b.row)), std::string::npos)
                    << message;
            }
        }
    }
}

TEST(Content, AMissingFileIsNamed) {
    TempDir tmp;
    std::filesystem::copy(GameContentDir(), tmp.path(), std::filesystem::copy_options::recursive);
    // The rest of the copy stays complete, which leaves the missing file as the only possible
    // complaint.
    std::filesystem::remove(tmp / "settings.json");
    try {
        LoadGameContent(tmp.path());
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, "settings.json");
    }
}
