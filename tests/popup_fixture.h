#pragma once
// The whole game for the popups: the result screens' fixture, a launch on a named data folder
// (so a second launch on it is a restart) and a look at which screens show.
#include <string>

#include "game/screens/setting.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_rare_cup.h"
#include "tests/results_fixture.h"

namespace popup_test {

struct PopupGame : results_test::ResultsGame {
    /// A launch of the game on the data folder `name`: the same name again is a restart.
    void Launch(const std::string& name) {
        engine.reset();
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = 1080;
        c.height = 1920;
        c.dataDir = dir.path() + "/" + name;
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
        Seconds(0.1f);
    }

    UIPopup& popup() { return *UI::Ins->popup; }
    Setting& setting() { return *popup().setting; }
    UnclockRareCup& rare() { return *popup().unclockRareCup; }
    UIGamePlay& screens() { return *UI::Ins->gamePlay; }
    bool Visible(const std::string& id) {
        for (const auto& b : engine->ui().Buttons())
            if (b.id == id) return true;
        return false;
    }
};

}  // namespace popup_test
