// No screen of the game leaves the player stuck: from every popup and screen the HUD and the
// result screens lead to, pressing shown buttons gets back to play. The walk presses what a
// player sees, top to bottom, and does not press again a button that changed nothing there.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/levels/mini_gob.h"
#include "game/levels/star_level.h"
#include "game/levels/start_star.h"
#include "tests/popup_fixture.h"

namespace popup_test {
namespace {

struct WayBack : PopupGame {
    /// The screen the player looks at: the open popup, a result or star screen, or play.
    std::string Where() {
        if (const char* open = popup().OpenPopupName()) return open;
        const std::pair<const engine::Component*, const char*> screensInOrder[] = {
            {screens().starLevel, "starLevel"},
            {screens().startStar, "startStar"},
            {&clear(), "levelClear"},
            {&check(), "check"}};
        for (const auto& [screen, name] : screensInOrder)
            if (Shown(screen)) return name;
        if (Shown(screens().main) && Visible("main.check") && !gc().isChecking) return "play";
        return "nowhere";
    }

    void TapIfShown(const std::string& id) {
        if (Visible(id)) Tap(id);
    }

    /// Runs frames until the screen is no longer `here`, at most `seconds`; then a little
    /// more, so what the change started (a flight, a clip) plays out.
    void SettleFrom(const std::string& here, float seconds = 3) {
        for (float t = 0; t < seconds && Where() == here; t += 0.25f) Seconds(0.25f);
        Seconds(0.5f);
    }

    /// With nothing to press the player waits: true when within `seconds` the screen changes or
    /// a button shows up.
    bool WaitForSomethingToPress(const std::string& here, float seconds = 8) {
        for (float t = 0; t < seconds; t += 0.25f) {
            Seconds(0.25f);
            if (Where() != here || !engine->ui().Buttons().empty()) return true;
        }
        return false;
    }

    /// Presses shown buttons until play is back (or `maxPresses` are spent); the way taken.
    /// Like a player looking for the way out, it tries what reads as one first.
    std::vector<std::string> FindWayBack(int maxPresses = 16) {
        static const char* const kExits[] = {".close", ".next", ".skip", ".getIt", ".retry"};
        auto exitRank = [](const std::string& id) {
            for (size_t i = 0; i < std::size(kExits); ++i)
                if (id.ends_with(kExits[i])) return i;
            return std::size(kExits);
        };
        std::vector<std::string> way;
        std::map<std::string, std::set<std::string>> useless;  // by screen: changed nothing
        for (int n = 0; n < maxPresses && Where() != "play"; ++n) {
            const std::string here = Where();
            std::string pick;
            for (const auto& b : engine->ui().Buttons())
                if (!useless[here].count(b.id) && (pick.empty() || exitRank(b.id) < exitRank(pick)))
                    pick = b.id;
            if (pick.empty() && WaitForSomethingToPress(here)) continue;
            if (pick.empty()) {
                ADD_FAILURE() << "stuck on " << here << " after " << ::testing::PrintToString(way);
                return way;
            }
            Tap(pick);
            SettleFrom(here);
            way.push_back(here + ">" + pick);
            if (Where() == here) useless[here].insert(pick);
        }
        EXPECT_EQ(Where(), "play") << ::testing::PrintToString(way);
        return way;
    }
};

// A star run of red-only drinks, `finished` star levels into the cycle, played to its reward
// screen.
void FinishStarRun(WayBack& f, int finished) {
    f.gm().SetLevel(4);
    f.gm().SetNumberLevelStar(finished);
    std::vector<Item> recipe = NewItemList();
    recipe[0].targetPercent = 100;
    recipe[0].isUsed = true;
    for (MiniGob* cup : f.gc().gamePlay->listMiniGob) cup->Show(recipe);
    f.gc().StartStar();
    f.gc().PassStar();
    f.gc().LoadLevel();
    f.Pass();
    f.Seconds(1.2f);
}

struct Start {
    const char* name;
    std::function<void(WayBack&)> reach;
};

void PassWith(WayBack& f, int level, int keys = 0) {
    if (level != 1) f.gm().SetLevel(level);
    f.gm().SetNumberKey(keys);
    f.Target({{0, 100}});
    f.Pass();
}

const Start kStarts[] = {
    {"Settings", [](WayBack& f) { f.TapIfShown("main.setting"); }},
    {"Shop", [](WayBack& f) { f.TapIfShown("main.decoration"); }},
    {"FailedDrink",
     [](WayBack& f) {
         f.Target({{0, 100}});
         f.Fail();
     }},
    {"PassedDrink", [](WayBack& f) { PassWith(f, 1); }},
    {"PassedDrinkWithThreeKeys", [](WayBack& f) { PassWith(f, 1, 3); }},
    {"Chest",
     [](WayBack& f) {
         PassWith(f, 1, 3);
         f.TapIfShown("levelClear.chest");
     }},
    {"FourthLevel", [](WayBack& f) { PassWith(f, 4); }},
    {"StarReward", [](WayBack& f) { FinishStarRun(f, 0); }},
    {"MysteryBox", [](WayBack& f) { FinishStarRun(f, 2); }},
    {"RareOfferOfTheTwentiethLevel",
     [](WayBack& f) {
         PassWith(f, 20);
         f.Seconds(1.5f);  // the offer, then the star level it leads into
     }},
    {"RareOfferOfTheTenthLevel",
     [](WayBack& f) {
         PassWith(f, 10);
         f.Seconds(1.5f);  // the ten-level bar fills
     }},
};

void PrintTo(const Start& start, std::ostream* out) {
    *out << start.name;
}

struct EveryWayOut : WayBack, ::testing::WithParamInterface<Start> {};

// Each button of the screen reached is the first press of its own walk.
TEST_P(EveryWayOut, LeadsBackToPlay) {
    const Start& start = GetParam();
    start.reach(*this);
    const std::string reached = Where();
    if (reached == "play") GTEST_SKIP() << "not reachable: its button is hidden";
    std::vector<std::string> exits;
    for (const auto& b : engine->ui().Buttons()) exits.push_back(b.id);
    ASSERT_FALSE(exits.empty()) << "nothing to press on " << reached;
    for (const std::string& exit : exits) {
        SCOPED_TRACE(reached + ">" + exit);
        Make();
        start.reach(*this);
        Tap(exit);
        SettleFrom(reached);
        FindWayBack();
    }
}

INSTANTIATE_TEST_SUITE_P(FromTheHudAndTheResults, EveryWayOut, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace popup_test
