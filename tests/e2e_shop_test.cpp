// The shop through the real binary's control channel: open it from the HUD, win a lid with
// coins, choose a cup, close, and find both choices again after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/state/content_loader.h"
#include "game/state/encrypt_helper.h"
#include "game/state/game_manager.h"
#include "game/state/save_records.h"
#include "tests/e2e_child_process.h"

using nlohmann::json;

namespace {

// Plays the shop in three launches of the headless game that share one data folder, so what the
// last launch reports can only have come from the saves. The first launch creates those saves, the
// test then edits them on disk with the game's own storage classes, the second launch shops and
// the third checks what was kept. Each launch has to exit before the next step touches the folder,
// which is why each lives in its own block. kOwnedCup is both the index unlocked in the saved cup
// list and the id expected once that cup is chosen.
constexpr int kOwnedCup = 4;

class ShopRun {
public:
    explicit ShopRun(const std::string& dataDir)
        : stderrPath_(dataDir + ".stderr"),
          child_(
              {MIXCUP_BINARY, "--headless", "--seed", "5", "--data-dir", dataDir, "--control", "-"},
              {}, stderrPath_) {}
    ~ShopRun() {
        // A child that has already exited is skipped, since Command would record a failure for it.
        // The data folder is left in place because the next launch reads it.
        if (child_.running()) Command({{"do", "quit"}});
        child_.Wait(10.0);
        std::filesystem::remove(stderrPath_);
    }

    // Reads one answer for each line sent, which keeps commands and answers paired. A missing
    // answer fails the test without stopping it and yields a null json.
    json Command(const json& line) {
        EXPECT_TRUE(child_.Send(line.dump())) << line;
        auto answer = child_.ReadLine(20.0);
        EXPECT_TRUE(answer) << "no answer to " << line << "\n" << e2e::ReadWholeFile(stderrPath_);
        return answer ? json::parse(*answer) : json();
    }
    json State() { return Command({{"do", "state"}}); }
    void Step(int frames) { Command({{"do", "step"}, {"frames", frames}}); }
    bool Tap(const std::string& id) {
        const json a = Command({{"do", "tap"}, {"button", id}});
        return a["ok"] == true;
    }
    bool Listed(const std::string& id) {
        const json all = Command({{"do", "buttons"}});
        for (const json& b : all["buttons"])
            if (b["id"] == id) return true;
        return false;
    }
    // Spreads the move over four steps with a frame after each, so the game sees a moving pointer
    // and not a jump: 450 to 150 passes through 375, 300, 225 and 150. The last 30 frames give the
    // page time to settle.
    void Drag(int fromX, int toX, int y) {
        Command({{"do", "pointer"}, {"phase", "down"}, {"x", fromX}, {"y", y}});
        Step(1);
        for (int k = 1; k <= 4; ++k) {
            Command({{"do", "pointer"},
                     {"phase", "move"},
                     {"x", fromX + (toX - fromX) * k / 4},
                     {"y", y}});
            Step(1);
        }
        Command({{"do", "pointer"}, {"phase", "up"}, {"x", toX}, {"y", y}});
        Step(30);
    }

private:
    // Must stay declared before child_, whose initialiser reads it.
    std::string stderrPath_;
    e2e::ChildProcess child_;
};

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// As if the player had saved up coins and won a rare cup.
void GiveCoinsAndACup(const std::string& dataDir, int coins) {
    engine::storage::DataFolder folder(dataDir);
    engine::storage::Preferences prefs(folder);
    // The key comes from the game's own settings file, so the game can read what is written here.
    const SaveStore store{prefs, folder,
                          ParseSaveKey(FileText(GameContentDir() + "/" + ContentFiles::SETTINGS))};
    ASSERT_TRUE(EncryptHelper::SetInt(store, GameManager::Fixed::COINS, coins));
    // The list must already have been saved by an earlier launch; the size check guards the index
    // below.
    auto cups = EncryptHelper::LoadList<CupDataItem>(store, GameManager::Fixed::LIST_CUP);
    ASSERT_GT(cups.size(), static_cast<size_t>(kOwnedCup));
    cups[kOwnedCup].isUnlocked = true;
    ASSERT_TRUE(EncryptHelper::SaveList(store, GameManager::Fixed::LIST_CUP, cups));
}

TEST(E2eShop, ALidWonWithCoinsAndACupChosenAreKeptAfterARestart) {
    const std::string dataDir = e2e::TempPath("mixcup_shop");
    std::filesystem::remove_all(dataDir);
    {
        ShopRun first(dataDir);  // the first launch writes every save
        first.Step(5);
    }
    GiveCoinsAndACup(dataDir, 600);

    // Declared outside the block because the lid won there is compared again after the restart.
    int wonLid = -1;
    {
        ShopRun run(dataDir);
        run.Step(30);
        EXPECT_FALSE(run.Listed("decoration.close"));
        ASSERT_TRUE(run.Tap("main.decoration"));
        run.Step(20);
        json shop = run.State()["decoration"];
        ASSERT_EQ(shop["shown"], true);
        ASSERT_EQ(shop["lists"].size(), 7u);
        EXPECT_EQ(shop["lists"][0]["price"], 500);
        EXPECT_FALSE(run.Listed("decoration.list.1.random")) << "page 1 is out of view";

        ASSERT_TRUE(run.Tap("decoration.list.0.random"));
        json s = run.State();
        EXPECT_EQ(s["decoration"]["isRolling"], true);
        EXPECT_EQ(s["decoration"]["scrollEnabled"], false);
        EXPECT_EQ(s["numberFirstDeco"], 500) << "raised with the coins taken, when it ends";
        // Gives the roll time to end. Of the 600 coins 500 are spent, leaving 100, and the next
        // price is 750.
        run.Command({{"do", "wait"}, {"seconds", 3}});
        s = run.State();
        ASSERT_EQ(s["decoration"]["isRolling"], false);
        EXPECT_EQ(s["numberFirstDeco"], 750);
        EXPECT_EQ(s["coins"], 100);
        wonLid = s["idLid"];
        // Which lid the roll picks is left open; only a change from lid 0 to one of 1 to 8 is
        // required.
        EXPECT_GT(wonLid, 0);
        EXPECT_LT(wonLid, 9);
        const json won = s["decoration"]["lists"][0]["cells"][wonLid];
        EXPECT_EQ(won["unlocked"], true);
        EXPECT_EQ(won["active"], true);

        // A drag turns the page; the arrows do the rest.
        run.Drag(450, 150, 450);
        EXPECT_EQ(run.State()["decoration"]["page"], 1);
        // The drag reached page 1, so five taps lead to page 6, the last of the seven lists.
        for (int page = 2; page <= 6; ++page) {
            ASSERT_TRUE(run.Tap("decoration.page.next"));
            run.Step(30);
        }
        EXPECT_EQ(run.State()["decoration"]["page"], 6);
        ASSERT_TRUE(run.Tap("decoration.list.6.item." + std::to_string(kOwnedCup)));
        EXPECT_EQ(run.State()["idCup"], kOwnedCup);

        ASSERT_TRUE(run.Tap("decoration.close"));
        run.Step(30);
        s = run.State();
        EXPECT_EQ(s["decoration"]["shown"], false);
        EXPECT_TRUE(run.Listed("main.check")) << "back to play";
    }
    {
        ShopRun again(dataDir);
        again.Step(5);
        const json s = again.State();
        EXPECT_EQ(s["idLid"], wonLid);
        EXPECT_EQ(s["idCup"], kOwnedCup);
        EXPECT_EQ(s["coins"], 100);
        EXPECT_EQ(s["numberFirstDeco"], 750);
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace
