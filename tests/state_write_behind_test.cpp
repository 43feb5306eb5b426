/*
 * Checks that saves made through a data folder with write-behind syncing survive a normal close, a
 * SIGKILL and a pending file that was cut short. The tests share one pattern: bring a folder on
 * disk into some state, let its owner close or die, then open a new DataFolder on the same path
 * and compare what it reads with what was saved. PendingFiles shows whether that opening or
 * closing left unfinished files behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "engine/storage/write_behind.h"
#include "state_temp_dir.h"

using engine::storage::DataFolder;
using engine::storage::Preferences;
using engine::storage::ReadFile;
using engine::storage::WriteBehind;

namespace {

// Passing position 0 to rfind lets it match only at the very start, so a name that merely contains
// the mark is not counted.
int PendingFiles(const std::string& dir) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().rfind(WriteBehind::kMark, 0) == 0;
    return n;
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(WriteBehind, SavesReadBackAtOnceAndLandInPlaceByTheTimeTheFolderCloses) {
    TempDir tmp;
    std::string all;
    // Every byte value is in the string, zero and line breaks included, so a save that stops at a
    // zero byte or translates line ends fails the comparison.
    for (int i = 0; i < 256; ++i) all += char(i);
    {
        DataFolder folder(tmp.path(), true, true);
        ASSERT_TRUE(folder.syncsBehind());
        Preferences prefs(folder);
        ASSERT_TRUE(prefs.SetString("Coins", "12"));
        ASSERT_TRUE(folder.WriteText("List Item", all));
        EXPECT_EQ(folder.ReadText("List Item"), all);
        ASSERT_TRUE(folder.WriteText("Save Journal", "batch"));
        EXPECT_TRUE(folder.Remove("Save Journal"));
        EXPECT_FALSE(folder.Exists("Save Journal"));
        EXPECT_EQ(folder.ReadText("Save Journal"), std::nullopt);
        // ReadFile below goes straight to the disk, past the folder, so the waiting saves must be
        // in place first.
        folder.Flush();
        EXPECT_EQ(ReadFile(folder.PathOf("List Item")), all);
        EXPECT_EQ(PendingFiles(folder.path()), 0);
        ASSERT_TRUE(prefs.SetString("Coins", "13"));  // left for the closing folder to land
    }
    EXPECT_EQ(PendingFiles(tmp.path()), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp / "Save Journal"));
    DataFolder folder(tmp.path());
    EXPECT_TRUE(folder.recovered().empty()) << folder.recovered();
    EXPECT_EQ(Preferences(folder).GetString("Coins"), "13");
}

// The child saves and is killed the moment its last save returns, wherever its writer is.
TEST(WriteBehind, AKillRightAfterASaveLosesNothing) {
    TempDir tmp;
    const std::string dir = tmp / "data";
    int total = 0;
    // The rounds share one directory, so each child starts from what the last recovery left; total
    // runs 1, 3, 12, 72, and the child counts on from it.
    for (const int saves : {1, 2, 9, 60}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only by _exit or the signal. Returning from here would run the folder's
        // destructor, which lands the saves, and then the rest of the test program a second time.
        if (child == 0) {
            DataFolder folder(dir, true, true);
            Preferences prefs(folder);
            if (!folder.WriteText("List Lid", "lids")) ::_exit(2);
            for (int i = 1; i <= saves; ++i) {
                const std::string n = std::to_string(total + i);
                if (!prefs.SetString("Coins", n) || !folder.WriteText("List Item", "recipe " + n))
                    ::_exit(2);
            }
            if (!folder.Remove("List Lid")) ::_exit(2);
            ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that could not save exits with code 2 and so was not signalled; only then does
        // the printed exit code mean anything.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child failed to save, code " << WEXITSTATUS(status);
        total += saves;

        DataFolder folder(dir, true);
        Preferences prefs(folder);
        EXPECT_TRUE(prefs.loadProblem().empty()) << prefs.loadProblem();
        EXPECT_EQ(prefs.GetString("Coins"), std::to_string(total)) << folder.recovered();
        EXPECT_EQ(folder.ReadText("List Item"), "recipe " + std::to_string(total));
        EXPECT_FALSE(folder.Exists("List Lid"));
        EXPECT_EQ(PendingFiles(dir), 0);
    }
}

TEST(WriteBehind, RecoveryStopsAtThePendingFileAPowerCutLeftShortAndDropsTheRest) {
    TempDir tmp;
    Put(tmp / "B", "old");
    Put(tmp / WriteBehind::PendingName(1, "A", "one"), "one");
    // The name is made for the bytes "two" but the file holds only "tw", as if its end never
    // reached the disk.
    Put(tmp / WriteBehind::PendingName(2, "B", "two"), "tw");
    Put(tmp / WriteBehind::PendingName(3, "C", "three"), "three");
    Put(tmp / WriteBehind::PendingName(4, "A", std::nullopt), "");
    Put(tmp / ".pending-junk", "not ours");

    DataFolder folder(tmp.path());
    EXPECT_EQ(folder.ReadText("A"), "one");
    EXPECT_EQ(folder.ReadText("B"), "old");
    EXPECT_FALSE(folder.Exists("C"));
    EXPECT_EQ(PendingFiles(tmp.path()), 0);
    // File 1 lands; file 2 is short, and 3 and 4 come after it, which makes three dropped. File 4
    // would have removed "A", so "A" still reading "one" shows that it was not applied.
    EXPECT_NE(folder.recovered().find(": 1 landed, 3 dropped"), std::string::npos)
        << folder.recovered();
}
