/*
 * Exercises the storage layer on real files in a temporary directory. DataFolder writes to a
 * temporary file and renames it over the old one, and the hook set before the rename lets a test
 * stop there as a crash would. Preferences keeps its entries as JSON in one file of such a folder,
 * with strings in Base64 so that arbitrary bytes survive. The tests reopen folders and stores to
 * see what reached the disk, and cover file modes, locking, damaged stores and stores that cannot
 * be read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "state_temp_dir.h"

using engine::storage::Base64Decode;
using engine::storage::Base64Encode;
using engine::storage::DataFolder;
using engine::storage::Preferences;

namespace {

// Keeps the nine permission bits and masks off the file type, so the result compares directly with
// values such as 0600.
int Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Counts the direct entries of any kind, without descending. Tests use it to spot temporary files
// whose names they do not know.
int FilesIn(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
    return n;
}

// Byte i sits at index i, zero included. It is built in a loop since a string made from a plain
// literal would stop at the first zero.
const std::string kAllBytes = [] {
    std::string s;
    for (int i = 0; i < 256; ++i) s += char(i);
    return s;
}();

}  // namespace

TEST(DataFolder, IsCreatedPrivateWithItsParentsAndKeepsBytes) {
    TempDir tmp;
    DataFolder folder(tmp / "a/b/data");
    EXPECT_TRUE(folder.problem().empty()) << folder.problem();
    EXPECT_EQ(folder.path(), tmp / "a/b/data");
    EXPECT_EQ(Mode(folder.path()), 0700);

    ASSERT_TRUE(folder.WriteText("List Item", kAllBytes));
    EXPECT_EQ(Mode(folder.PathOf("List Item")), 0600);
    EXPECT_EQ(folder.ReadText("List Item"), kAllBytes);
    ASSERT_TRUE(folder.WriteText("List Item", "second"));
    EXPECT_EQ(folder.ReadText("List Item"), "second");
    EXPECT_EQ(FilesIn(folder.path()), 1);  // no temporary left behind

    EXPECT_TRUE(folder.Remove("List Item"));
    EXPECT_FALSE(folder.Exists("List Item"));
    // A missing file reads as nullopt, which keeps it apart from an empty one.
    EXPECT_EQ(folder.ReadText("List Item"), std::nullopt);
    EXPECT_TRUE(folder.Remove("List Item"));  // already gone is fine
}

TEST(DataFolder, RefusesNamesThatLeaveTheFolder) {
    TempDir tmp;
    DataFolder folder(tmp / "data");
    // The last name has a zero byte inside: handed to a C file call it would be cut short to "a",
    // a different file. It needs the explicit length to keep all three bytes.
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "../x", "a/b", std::string("a\0b", 3)}) {
        EXPECT_FALSE(folder.WriteText(bad, "x")) << bad;
        EXPECT_EQ(folder.ReadText(bad), std::nullopt);
    }
    // This is where "../x" would have landed, one level above the data folder.
    EXPECT_FALSE(std::filesystem::exists(tmp / "x"));
}

TEST(DataFolder, AnInterruptedWriteKeepsTheOldFileAndTheLeftoverIsClearedNextRun) {
    TempDir tmp;
    {
        DataFolder folder(tmp / "data");
        ASSERT_TRUE(folder.WriteText("Coins", "old"));
        // Returning false stops the write after the temporary file is made and before the rename,
        // so the old file is still whole.
        folder.SetBeforeRenameHook([](const std::string&) { return false; });  // "crash"
        EXPECT_FALSE(folder.WriteText("Coins", "new"));
        EXPECT_EQ(folder.ReadText("Coins"), "old");
        EXPECT_EQ(FilesIn(folder.path()), 2);  // the temporary a crash would leave
    }
    // Opening the folder anew is what clears the leftover, bringing the count from 2 back to 1.
    DataFolder again(tmp / "data");
    EXPECT_EQ(again.ReadText("Coins"), "old");
    EXPECT_EQ(FilesIn(again.path()), 1);
}

TEST(DataFolder, AnExclusiveFolderLocksOutASecondUserUntilTheFirstLetsGo) {
    TempDir tmp;
    // Held by pointer so that the test can destroy it midway, which is what gives up the lock.
    auto first = std::make_unique<DataFolder>(tmp / "data", true);
    ASSERT_FALSE(first->lockedOut()) << first->problem();
    first->SetBeforeRenameHook([](const std::string&) { return false; });
    EXPECT_FALSE(first->WriteText("Coins", "300"));  // leaves the temporary of a write in flight
    // Counted after the stopped write, so its temporary file is included. The number is compared
    // later instead of being fixed here.
    const int files = FilesIn(first->path());

    DataFolder second(tmp / "data", true);
    EXPECT_TRUE(second.lockedOut());
    // Both users live in this process, so the pid reported is our own. The lock therefore has to
    // turn away a second user within one process too.
    EXPECT_NE(second.problem().find("in use by another running mixcup (pid " +
                                    std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.problem();
    // Opening normally clears leftovers, but here the temporary file may belong to a write the
    // first user is still making, so a locked-out folder must delete nothing.
    EXPECT_EQ(FilesIn(first->path()), files) << "the locked-out folder swept the first's files";

    first.reset();
    DataFolder third(tmp / "data", true);
    EXPECT_FALSE(third.lockedOut()) << third.problem();
    // The third folder still holds the lock here, yet a folder opened without the exclusive flag
    // is not turned away.
    EXPECT_FALSE(DataFolder(tmp / "data").lockedOut()) << "only exclusive users take the lock";
}

TEST(DataFolder, AnOpenFolderOfOursIsClosedToOthers) {
    TempDir tmp;
    // The mode is set by an explicit chmod because the mode of a newly created directory depends
    // on the umask. Opening the folder must then tighten 0775 to 0700.
    std::filesystem::create_directories(tmp / "data");
    ::chmod((tmp / "data").c_str(), 0775);
    DataFolder folder(tmp / "data");
    EXPECT_EQ(Mode(folder.path()), 0700);
}

TEST(Preferences, EntriesSurviveReopeningWithAnyBytes) {
    TempDir tmp;
    // Zero bytes at both ends would be lost if the value passed through a C string on its way to
    // disk or back.
    const std::string zeroes("\0a\0", 3);
    {
        DataFolder folder(tmp.path());
        Preferences prefs(folder);
        EXPECT_TRUE(prefs.loadProblem().empty());
        EXPECT_TRUE(prefs.SetInt("Is First Play 1", 1));
        EXPECT_TRUE(prefs.SetString("Level", zeroes));
        EXPECT_TRUE(prefs.SetString("all", kAllBytes));
        EXPECT_TRUE(prefs.SetString("empty", ""));
        EXPECT_TRUE(prefs.SetInt("gone", -7));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
    }
    // The first folder and store are gone by now, so everything checked from here on was read back
    // from the file.
    EXPECT_EQ(Mode(tmp / Preferences::kDefaultFileName), 0600);
    DataFolder folder(tmp.path());
    Preferences prefs(folder);
    EXPECT_TRUE(prefs.loadProblem().empty()) << prefs.loadProblem();
    EXPECT_EQ(prefs.GetInt("Is First Play 1"), 1);
    EXPECT_EQ(prefs.GetString("Level"), zeroes);
    EXPECT_EQ(prefs.GetString("all"), kAllBytes);
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A stored empty string is a value, so the default "x" must not replace it.
    EXPECT_EQ(prefs.GetString("empty", "x"), "");
    EXPECT_FALSE(prefs.HasKey("gone"));
    // A key holds one kind; asking for the other gives the default.
    EXPECT_EQ(prefs.GetInt("Level", 42), 42);
    EXPECT_EQ(prefs.GetString("Is First Play 1", "d"), "d");
}

TEST(Preferences, AWriteInterruptedBeforeRenameLeavesTheOldValueOnDisk) {
    TempDir tmp;
    {
        DataFolder folder(tmp.path());
        Preferences prefs(folder);
        ASSERT_TRUE(prefs.SetString("Coins", "12"));
        folder.SetBeforeRenameHook([](const std::string&) { return false; });
        // The failed write is reported twice, by the false result and by lastError; reopening
        // below shows that the file still has the earlier value.
        EXPECT_FALSE(prefs.SetString("Coins", "99"));
        EXPECT_FALSE(prefs.lastError().empty());
    }
    DataFolder folder(tmp.path());
    Preferences prefs(folder);
    EXPECT_EQ(prefs.GetString("Coins"), "12");
}

// The text of a store holding Coins (text "300"), Is First Play 1 (int 1) and Level (text "4"),
// as written: {"entries":{...},"format":1}, keys sorted.
std::string SavedStore(const TempDir& tmp) {
    // Uses its own subfolder, apart from the one in which the damaged copies are counted up. The
    // entries come from a real store, so the damage is done to the format as it is actually
    // written.
    DataFolder folder(tmp / "good");
    Preferences prefs(folder);
    prefs.SetString("Coins", "300");
    prefs.SetInt("Is First Play 1", 1);
    prefs.SetString("Level", "4");
    return *folder.ReadText(Preferences::kDefaultFileName);
}

// Changes the first match only. If the text is not found, the test is marked as failed and the
// input comes back unchanged, because replace would throw at npos. EXPECT is used since ASSERT
// cannot return from a function that has a result.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Preferences, ADamagedStoreKeepsEveryEntryThatDecodesAndEveryDamagedCopy) {
    TempDir tmp;
    const std::string good = SavedStore(tmp);
    const std::string coins = "\"Coins\":{\"text\":\"MzAw\"}";
    struct Case {
        const char* what;
        std::string text;
        // Keys that must survive, listed in the order the loop below asks for them, since the two
        // lists are compared element by element.
        std::vector<std::string> kept;
    };
    // Recovery works entry by entry, so one bad entry must not take its neighbours along. Keys are
    // sorted, which puts "Level" last; cutting 12 bytes after its start leaves "Level":{"te and
    // loses that entry alone. 4294967296 is 2^32, which would wrap to 0 in 32 bits, so the entry
    // has to be dropped and not truncated.
    const std::vector<Case> cases = {
        {"one missing last byte",
         good.substr(0, good.size() - 1),
         {"Coins", "Is First Play 1", "Level"}},
        {"cut inside the last entry",
         good.substr(0, good.find("\"Level\"") + 12),
         {"Coins", "Is First Play 1"}},
        {"a bad base64 entry", Replace(good, "MzAw", "M!Aw"), {"Is First Play 1", "Level"}},
        {"an integer beyond 32 bits",
         Replace(good, "\"int\":1", "\"int\":4294967296"),
         {"Coins", "Level"}},
        {"an entry that is no object",
         Replace(good, coins, "\"Coins\":7"),
         {"Is First Play 1", "Level"}},
        {"an entry of the wrong kind",
         Replace(good, "\"int\":1", "\"int\":\"1\""),
         {"Coins", "Level"}},
        {"an invalid UTF-8 byte",
         Replace(good, "\"Level\"", "\"Lev\xffl\""),
         {"Coins", "Is First Play 1"}},
        {"junk after the store", good + "}}x", {"Coins", "Is First Play 1", "Level"}},
        {"an unknown format",
         Replace(good, "\"format\":1", "\"format\":9"),
         {"Coins", "Is First Play 1", "Level"}},
        {"not JSON at all", "\x01\x02garbage", {}},
    };
    const std::string name = Preferences::kDefaultFileName;
    // All cases share this folder, so the damaged copies pile up and their numbering is tested as
    // well.
    DataFolder folder(tmp / "damaged");
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(folder.WriteText(name, c.text));
        std::vector<std::string> kept;
        {
            // Opening the store does the whole recovery: it reports the damage, sets the damaged
            // text aside and saves what could be decoded. The inner block closes this store before
            // the next one reads the file.
            Preferences prefs(folder);
            EXPECT_NE(prefs.loadProblem().find("is damaged"), std::string::npos) << c.what;
            for (const char* key : {"Coins", "Is First Play 1", "Level"})
                if (prefs.HasKey(key)) kept.push_back(key);
            EXPECT_EQ(kept, c.kept) << c.what;
            if (prefs.HasKey("Coins")) {
                EXPECT_EQ(prefs.GetString("Coins"), "300") << c.what;
            }
        }
        // Each damage keeps its own copy; none overwrites an earlier one.
        const std::string copy =
            i == 0 ? name + ".damaged" : name + ".damaged." + std::to_string(i + 1);
        // The first copy has no number and the second ends in .2, so index i = 1 gives
        // ".damaged.2" and i = 9 gives ".damaged.10".
        EXPECT_EQ(folder.ReadText(copy), c.text) << c.what;
        Preferences again(folder);
        EXPECT_EQ(again.loadProblem(), "") << c.what << ": the recovered store is saved clean";
        EXPECT_EQ(again.HasKey("Level"), std::count(kept.begin(), kept.end(), "Level") == 1);
    }
    // Checked again after all the rounds, to show that the later copies left the first one alone.
    EXPECT_EQ(folder.ReadText(name + ".damaged"), cases[0].text);
}

TEST(Preferences, AStoreThatCannotBeReadIsNeverReplaced) {
    TempDir tmp;
    DataFolder folder(tmp.path());
    // A folder in the file's place reads as an I/O error even for root, unlike a chmod.
    std::filesystem::create_directory(folder.PathOf(Preferences::kDefaultFileName));
    Preferences prefs(folder);
    EXPECT_TRUE(prefs.inMemoryOnly());
    EXPECT_NE(prefs.loadProblem().find("running on in memory"), std::string::npos)
        << prefs.loadProblem();
    // The two results differ on purpose: false says the value did not reach the disk, while the
    // value itself stays readable for the rest of the run.
    EXPECT_FALSE(prefs.SetInt("Level", 3)) << "a write must say it was not saved";
    EXPECT_EQ(prefs.GetInt("Level"), 3) << "the run goes on with the value";
    EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf(Preferences::kDefaultFileName)));
    EXPECT_FALSE(folder.WriteText(Preferences::kDefaultFileName, "{}"));
    // The directory is empty, yet Remove still refuses it: it does not delete a folder that stands
    // in a file's place.
    EXPECT_FALSE(folder.Remove(Preferences::kDefaultFileName));
}

TEST(Preferences, RefusesAKeyThatIsNotUtf8) {
    TempDir tmp;
    DataFolder folder(tmp.path());
    Preferences prefs(folder);
    EXPECT_FALSE(prefs.SetInt("\xff", 1));
    // A refused key leaves nothing behind in memory, unlike a valid key whose save failed, and the
    // store goes on accepting good keys.
    EXPECT_FALSE(prefs.HasKey("\xff"));
    EXPECT_TRUE(prefs.SetInt("ok", 1));
}

TEST(Base64, RoundTripsAndRejectsBadText) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    // Lengths 0 to 6 meet each remainder modulo 3, and so each amount of padding, at least twice.
    // The bytes end at value 249, so all are above 127 and would expose a mistake with signed
    // char.
    for (size_t n = 0; n < 7; ++n) {
        std::string bytes = kAllBytes.substr(250 - n, n);
        std::string back;
        ASSERT_TRUE(Base64Decode(Base64Encode(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    std::string out;
    // In order: a length that is not a multiple of four, too much padding, data after padding, a
    // character outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "Zm9v!mFy", "=Zg="})
        EXPECT_FALSE(Base64Decode(bad, out)) << bad;
}
