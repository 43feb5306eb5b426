/*
 * Pins down how saved values are turned into bytes and back. Numbers become text and records
 * become JSON under an "Items" member; EncryptHelper then XORs the text with a repeating key, and
 * the result goes to the preference store (Set and Get) or to files in the data folder (Save and
 * Load). SavingDataWithJson offers plain and scrambled files over the same JSON. The tests compare
 * stored bytes as well as round trips, so a change of format shows up even when reading and
 * writing still agree with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/state/encrypt_helper.h"
#include "game/state/json_helper.h"
#include "game/state/saving_data_with_json.h"
#include "state_temp_dir.h"

using engine::storage::DataFolder;
using engine::storage::Preferences;

namespace {

const std::string kKey = "TeaMix";

// Members are built in the order declared, and each one needs those above it: the folder takes the
// temporary path, the preferences take the folder, and the store takes both plus the key. Keep
// that order when adding members.
struct StoreFixture : ::testing::Test {
    TempDir tmp;
    DataFolder folder{tmp.path()};
    Preferences prefs{folder};
    SaveStore store{prefs, folder, kKey};
};

}  // namespace

TEST(EncryptHelper, ScrambleIsItsOwnInverseForAnyText) {
    // The lengths sit around the six-byte key: empty, shorter, exactly six, and seven, where the
    // key starts again. The last text has a zero byte and bytes above 0x7f, and needs its explicit
    // length because a plain literal would end at the zero.
    const std::string texts[] = {
        "", "a", "123456", "1234567", "{\"Items\":[]}", std::string("\0\x7f\x80\xff", 4)};
    for (const auto& s : texts) {
        EXPECT_EQ(EncryptHelper::DecryptString(EncryptHelper::EncryptString(s, kKey), kKey), s);
        EXPECT_EQ(EncryptHelper::EncryptString(s, kKey).size(), s.size());
    }
}

TEST(EncryptHelper, KeyRepeatsEverySixBytes) {
    // Scrambling the key itself gives six zero bytes; the seventh byte reuses the first letter.
    std::string text = kKey + "T";
    EXPECT_EQ(EncryptHelper::EncryptString(text, kKey), std::string(7, '\0'));
    // XOR with 1 flips the lowest bit of each key letter, so 'T' (0x54) becomes 'U' (0x55). The
    // seventh byte meets 'T' again and gives the same 'U' as the first.
    EXPECT_EQ(EncryptHelper::EncryptString("\x01\x01\x01\x01\x01\x01\x01", kKey),
              std::string("Ud`LhyU"));
}

TEST(EncryptHelper, IntegersRoundTripAndNeverScrambleToZero) {
    EXPECT_EQ(EncryptHelper::EncryptInt(0, kKey).size(), 1u);
    for (int32_t n : {0, 1, -1, 500, 99999, std::numeric_limits<int32_t>::max(),
                      std::numeric_limits<int32_t>::min()}) {
        std::string s = EncryptHelper::EncryptInt(n, kKey);
        EXPECT_EQ(EncryptHelper::DecryptInt(s, kKey), n);
        // A zero byte appears where a character equals the key letter at its position. Decimal
        // text holds digits and a minus sign, none of which is in the key, so numbers cannot
        // produce one.
        EXPECT_EQ(s.find('\0'), std::string::npos) << n;
    }
}

TEST(EncryptHelper, TextThatIsNotAnIntegerIsAnError) {
    // Parsing has to use up the whole text: blanks, a leading plus, trailing letters and fractions
    // are errors and not partial numbers. 2147483648 is one more than the largest int32_t. Each
    // text is scrambled first so that DecryptInt gets back exactly the text listed.
    for (std::string plain : {"", "12a", " 1", "1 ", "+1", "2147483648", "1.5", "-"}) {
        std::string s = EncryptHelper::EncryptString(plain, kKey);
        EXPECT_THROW(EncryptHelper::DecryptInt(s, kKey), SaveDataError) << plain;
    }
}

TEST(EncryptHelper, FloatsRoundTripExactly) {
    for (float f : {0.0f, 0.1f, -3.25f, 1e20f, std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::infinity()})
        EXPECT_EQ(EncryptHelper::DecryptFloat(EncryptHelper::EncryptFloat(f, kKey), kKey), f);
    // NaN compares unequal to itself, so it cannot join the EXPECT_EQ loop above.
    float nan = EncryptHelper::DecryptFloat(
        EncryptHelper::EncryptFloat(std::numeric_limits<float>::quiet_NaN(), kKey), kKey);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_THROW(EncryptHelper::DecryptFloat(EncryptHelper::EncryptString("x", kKey), kKey),
                 SaveDataError);
}

TEST(JsonHelper, ListTextIsCompactWithMembersInDeclaredOrder) {
    std::vector<Item> items(2);
    // The initialisers follow the member order that the expected text spells out, so reordering
    // the members of Item breaks this test. The kind is written as its number: Water as 0, Cheese
    // as 4.
    items[0] = {1, TypePlay::Water, 20, 28, 0, 35, true, true, false};
    items[1] = {2, TypePlay::Cheese, 0, 0, 0, 0, false, true, true};
    EXPECT_EQ(JsonHelper::ToJson(items),
              "{\"Items\":[{\"id\":1,\"type\":0,\"currentCount\":20,\"currentPercent\":28,"
              "\"targetCount\":0,\"targetPercent\":35,\"isUsed\":true,\"isAccepted\":true,"
              "\"isSATAccept\":false},{\"id\":2,\"type\":4,\"currentCount\":0,\"currentPercent\":0,"
              "\"targetCount\":0,\"targetPercent\":0,\"isUsed\":false,\"isAccepted\":true,"
              "\"isSATAccept\":true}]}");
    EXPECT_EQ(JsonHelper::FromJson<Item>(JsonHelper::ToJson(items)), items);

    std::vector<CupDataItem> cups = {{3, "cups/cup_03", true, false}};
    EXPECT_EQ(
        JsonHelper::ToJson(cups),
        "{\"Items\":[{\"id\":3,\"cupSr\":\"cups/cup_03\",\"isUnlocked\":true,\"isUsed\":false}]}");
    std::vector<LidDataItem> lids = {{17, "lids/lid_17", false, true}};
    EXPECT_EQ(
        JsonHelper::ToJson(lids),
        "{\"Items\":[{\"id\":17,\"lidSr\":\"lids/lid_17\",\"isUnlocked\":false,\"isUsed\":true}]}");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Item>{}), "{\"Items\":[]}");
    // The second argument asks for the indented form, where "Items" stands on its own line behind
    // four spaces.
    EXPECT_NE(JsonHelper::ToJson(cups, true).find("\n    \"Items\""), std::string::npos);
}

TEST(JsonHelper, TextThatIsNotAWrapperOfRecordsIsAnError) {
    // Covers each layer: no JSON, the wrong outer type, a missing or non-array "Items", a record
    // that lacks members, and members of the wrong type. A 1 is not taken for true, nor a number
    // for a picture name.
    for (const char* bad :
         {"", "[]", "{}", "{\"Items\":3}", "{\"Items\":[{\"id\":1}]}",
          "{\"Items\":[{\"id\":3,\"cupSr\":1,\"isUnlocked\":true,\"isUsed\":true}]}",
          "{\"Items\":[{\"id\":3,\"cupSr\":\"a\",\"isUnlocked\":1,\"isUsed\":true}]}"})
        EXPECT_THROW(JsonHelper::FromJson<CupDataItem>(bad), SaveDataError) << bad;
}

TEST_F(StoreFixture, IntegersGoToThePreferenceStoreScrambled) {
    ASSERT_TRUE(EncryptHelper::SetInt(store, "Coins", 500));
    EXPECT_EQ(prefs.GetString("Coins"), EncryptHelper::EncryptString("500", kKey));
    EXPECT_EQ(EncryptHelper::GetInt(store, "Coins"), 500);
    // An absent number is an error, while an absent string, checked below, reads as empty text.
    EXPECT_THROW(EncryptHelper::GetInt(store, "Absent"), SaveDataError);

    ASSERT_TRUE(EncryptHelper::SetFloat(store, "f", 2.5f));
    EXPECT_EQ(EncryptHelper::GetFloat(store, "f"), 2.5f);
    ASSERT_TRUE(EncryptHelper::SetString(store, "s", std::string("a\0b", 3)));
    EXPECT_EQ(EncryptHelper::GetString(store, "s"), std::string("a\0b", 3));
    EXPECT_EQ(EncryptHelper::GetString(store, "Absent"), "");
}

TEST_F(StoreFixture, ListFileHoldsTheScrambledJsonAndByteZeroSurvives) {
    // A JSON character equal to the key letter at its position scrambles to byte 0: make a
    // picture name whose six letters line up with the key.
    const std::string prefix = "{\"Items\":[{\"id\":0,\"cupSr\":\"";
    std::string aligned;
    // The prefix is 27 bytes long and 27 % 6 = 3, so the name starts with the key's fourth letter
    // and wraps round to its third. Each letter then meets itself. The prefix must match what
    // ToJson writes before the first name, or the letters no longer line up.
    for (size_t i = 0; i < 6; ++i) aligned += kKey[(prefix.size() + i) % 6];
    std::vector<CupDataItem> cups = {{0, aligned, true, true}, {1, "cups/cup_01"}};
    ASSERT_TRUE(EncryptHelper::SaveList(store, "List Cup", cups));

    std::string raw = *folder.ReadText("List Cup");
    EXPECT_EQ(raw.substr(prefix.size(), 6), std::string(6, '\0'));
    EXPECT_EQ(EncryptHelper::DecryptString(raw, kKey), JsonHelper::ToJson(cups));
    EXPECT_EQ(EncryptHelper::LoadList<CupDataItem>(store, "List Cup"), cups);
}

TEST_F(StoreFixture, SavingAListTwiceKeepsOnlyTheSecond) {
    std::vector<Item> first = NewItemList(), second = NewItemList();
    // One changed target is enough to tell the two lists apart.
    second[4].targetPercent = 20;
    ASSERT_TRUE(EncryptHelper::SaveList(store, "List Item", first));
    ASSERT_TRUE(EncryptHelper::SaveList(store, "List Item", second));
    EXPECT_EQ(EncryptHelper::DecryptString(*folder.ReadText("List Item"), kKey),
              JsonHelper::ToJson(second));
    EXPECT_EQ(EncryptHelper::LoadList<Item>(store, "List Item"), second);
}

TEST_F(StoreFixture, MissingOrGarbledListFilesAreErrorsNamingTheKey) {
    // Written as try and catch because EXPECT_THROW checks the type of the error but gives no
    // access to its key.
    try {
        EncryptHelper::LoadList<Item>(store, "List Item");
        FAIL() << "no error";
    } catch (const SaveDataError& e) {
        EXPECT_EQ(e.key, "List Item");
    }
    // Written straight to the folder, so loading unscrambles text that was never scrambled; the
    // first byte, 'n' XOR 'T', becomes ':', which cannot begin JSON.
    ASSERT_TRUE(folder.WriteText("List Cup", "not scrambled json"));
    EXPECT_THROW(EncryptHelper::LoadList<CupDataItem>(store, "List Cup"), SaveDataError);
}

TEST_F(StoreFixture, FileFormsOfNumbersAndObjects) {
    ASSERT_TRUE(EncryptHelper::SaveInt(store, "n", -42));
    EXPECT_EQ(EncryptHelper::LoadInt(store, "n"), -42);
    ASSERT_TRUE(EncryptHelper::SaveFloat(store, "f", 0.75f));
    EXPECT_EQ(EncryptHelper::LoadFloat(store, "f"), 0.75f);
    EXPECT_THROW(EncryptHelper::LoadInt(store, "none"), SaveDataError);

    CupDataItem cup{2, "cups/cup_02", true, true};
    ASSERT_TRUE(EncryptHelper::SaveObject(store, "cup", cup));
    // A single object is stored as a bare record, without the "Items" wrapper that lists get.
    EXPECT_EQ(EncryptHelper::DecryptString(*folder.ReadText("cup"), kKey),
              "{\"id\":2,\"cupSr\":\"cups/cup_02\",\"isUnlocked\":true,\"isUsed\":true}");
    EXPECT_EQ(EncryptHelper::LoadObject<CupDataItem>(store, "cup"), cup);
}

TEST_F(StoreFixture, SavingDataWithJsonPlainAndScrambledFiles) {
    std::vector<LidDataItem> lids = {{0, "lids/lid_00", true, true}};
    ASSERT_TRUE(SavingDataWithJson::SaveListData(store, lids, "plain"));
    EXPECT_EQ(*folder.ReadText("plain"), JsonHelper::ToJson(lids));
    EXPECT_EQ(SavingDataWithJson::LoadListData<LidDataItem>(store, "plain"), lids);

    // A missing file gets the default written and the caller an empty list; the next load
    // returns the default, in the same form the call reads.
    EXPECT_TRUE(SavingDataWithJson::LoadListData(store, "fresh", lids).empty());
    EXPECT_EQ(SavingDataWithJson::LoadListData(store, "fresh", lids), lids);
    // A second file name is needed here because "fresh" now exists and holds plain JSON, which the
    // scrambled form could not read.
    EXPECT_TRUE(SavingDataWithJson::LoadListDataWithDecrypt(store, "fresh2", lids).empty());
    EXPECT_EQ(SavingDataWithJson::LoadListDataWithDecrypt(store, "fresh2", lids), lids);

    CupDataItem cup{1, "cups/cup_01", false, false};
    ASSERT_TRUE(SavingDataWithJson::SaveDataWithEncrypt(store, cup, "c"));
    EXPECT_EQ(SavingDataWithJson::LoadDataWithEncrypt<CupDataItem>(store, "c"), cup);
    ASSERT_TRUE(SavingDataWithJson::SaveData(store, cup, "c2"));
    EXPECT_EQ(SavingDataWithJson::LoadData<CupDataItem>(store, "c2"), cup);

    ASSERT_TRUE(SavingDataWithJson::SaveAsset(cup, tmp / "asset.json"));
    // Looks for the quoted name alone, so the layout of the asset file is left open.
    EXPECT_NE(engine::storage::ReadFile(tmp / "asset.json")->find("\"cups/cup_01\""),
              std::string::npos);
}
