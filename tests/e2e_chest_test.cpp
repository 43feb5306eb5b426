// The chest through the control channel of the real binary, headless: a save holding three keys,
// level 1 poured and passed, the chest opened from the level clear screen, three chests, a video
// for three more keys, three more chests, and the popup closing by itself into level 2.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "game/state/content_loader.h"
#include "game/state/encrypt_helper.h"
#include "game/state/game_manager.h"
#include "tests/e2e_child_process.h"

using nlohmann::json;

namespace {

// A whole (100 %) liquid is 70 drops; a little over makes sure a pour reaches its target.
constexpr double kDropsPerPercent = 0.72;

// Writes the saved key count the way the game does, into a data folder it has made.
void SaveKeys(const std::string& dataDir, int32_t keys) {
    engine::storage::DataFolder folder(dataDir);
    engine::storage::Preferences prefs(folder);
    const SaveStore store{prefs, folder, LoadGameContent(GameContentDir()).saveKey};
    ASSERT_TRUE(EncryptHelper::SetInt(store, GameManager::Fixed::NUM_KEY, keys));
}

class Game {
public:
    explicit Game(const std::string& dataDir)
        : stderrPath_(dataDir + ".stderr"),
          child_({MIXCUP_BINARY, "--headless", "--seed", "4", "--size", "720x1280", "--data-dir",
                  dataDir, "--control", "-"},
                 {}, stderrPath_) {}
    ~Game() {
        if (child_.running()) {
            child_.Send(R"({"do":"quit"})");
            child_.Wait(10.0);
        }
        std::filesystem::remove(stderrPath_);
    }
    json Do(const json& line) {
        EXPECT_TRUE(child_.Send(line.dump())) << line;
        auto answer = child_.ReadLine(20.0);
        EXPECT_TRUE(answer) << "no answer to " << line << "\n" << e2e::ReadWholeFile(stderrPath_);
        return answer ? json::parse(*answer) : json();
    }
    json State() { return Do({{"do", "state"}}); }
    /// Quits and waits for the game to end, so no save is still landing in its folder.
    int Quit() {
        Do({{"do", "quit"}});
        return child_.Wait(10.0);
    }
    void Step(int frames) { Do({{"do", "step"}, {"frames", frames}}); }
    void Tap(const std::string& button) {
        EXPECT_EQ(Do({{"do", "tap"}, {"button", button}})["ok"], true) << button;
    }
    /// Steps `frames` at a time until `done` holds, at most `limit` frames; the last state.
    template <class Done>
    json StepUntil(Done done, int frames, int limit) {
        json s = State();
        for (int run = 0; !done(s) && run < limit; run += frames) {
            Step(frames);
            s = State();
        }
        return s;
    }

private:
    std::string stderrPath_;
    e2e::ChildProcess child_;
};

TEST(E2eChest, ThreeKeysAfterAPassedLevelOpenSixChestsAndTheNextLevelFollows) {
    const std::string dataDir = e2e::TempPath("mixcup_chest");
    std::filesystem::remove_all(dataDir);
    {
        e2e::ChildProcess first(
            {MIXCUP_BINARY, "--headless", "--frames", "2", "--data-dir", dataDir});
        ASSERT_EQ(first.Wait(20.0), 0) << "the first launch writes the save";
    }
    SaveKeys(dataDir, 3);

    Game game(dataDir);
    game.Step(3);
    json s = game.State();
    ASSERT_EQ(s["numberKey"], 3);
    ASSERT_EQ(s["level"], 1);

    // Level 1 asks for liquids only: pour each to its target, then check.
    for (int slot = 0; slot < 3; ++slot) {
        const int percent = s["gameController"]["listItem"][slot]["targetPercent"].get<int>();
        if (percent == 0) continue;
        const int drops = static_cast<int>(std::ceil(percent * kDropsPerPercent));
        const std::string button = "main.waterGroup." + std::to_string(slot);
        game.Do({{"do", "press"}, {"button", button}});
        game.StepUntil(
            [&](const json& st) { return st["liquid"]["liveByColor"][slot].get<int>() >= drops; },
            10, 3000);
        game.Do({{"do", "release"}, {"button", button}});
        game.Step(60);
    }
    game.Step(60);
    game.Tap("main.check");
    s = game.StepUntil([](const json& st) { return st["screens"]["levelClear"] == true; }, 10,
                       1200);
    ASSERT_EQ(s["screens"]["levelClear"], true) << "the drink should pass";
    game.Step(90);
    s = game.State();
    ASSERT_EQ(s["levelClear"]["buttons"], json({"next", "chest"}));

    game.Tap("levelClear.chest");
    s = game.State();
    ASSERT_EQ(s["popup"], "chest");
    EXPECT_EQ(s["chest"]["idReward"], 36);
    EXPECT_EQ(s["chest"]["keysShown"], true);
    const int coinsBefore = s["coins"].get<int>();

    auto openChest = [&](int k) {
        game.Tap("chest.item." + std::to_string(k));
        game.Step(60);
        if (game.State()["screens"]["unclockLid"] == true) game.Tap("unclockLid.getIt");
    };
    for (int k = 0; k < 3; ++k) openChest(k);
    s = game.State();
    EXPECT_EQ(s["numberKey"], 0);
    EXPECT_EQ(s["chest"]["offerShown"], true);

    game.Do({{"do", "ads"}, {"rewarded", "earn"}});
    game.Tap("chest.getKey");
    game.Step(5);
    s = game.State();
    EXPECT_EQ(s["numberKey"], 3);
    EXPECT_EQ(s["chest"]["countGetKeys"], 1);
    for (int k = 3; k < 6; ++k) openChest(k);

    s = game.State();
    int paid = 0;
    for (const json& item : s["chest"]["items"]) {
        EXPECT_EQ(item["isPressed"], true);
        paid += item["value"].get<int>();
    }
    EXPECT_EQ(s["coins"].get<int>(), coinsBefore + paid);
    EXPECT_EQ(s["numberKey"], 0);

    s = game.StepUntil([](const json& st) { return st["level"] == 2; }, 30, 600);
    EXPECT_EQ(s["level"], 2) << "the chests close by themselves and the next level loads";
    game.Step(60);
    s = game.State();
    EXPECT_EQ(s["popup"], nullptr);
    EXPECT_EQ(s["screens"]["main"], true);
    EXPECT_EQ(game.Quit(), 0);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

}  // namespace
