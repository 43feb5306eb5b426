#pragma once
// One scripted level played over the control channel, the same whether the game runs in this
// process (frame times) or as its own process (headless speed, memory).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

using Json = nlohmann::json;

/// Sends one command line, returns its answer.
using Command = std::function<Json(const Json&)>;
/// Told where the script is, so the frames that follow count for that phase.
using PhaseMark = std::function<void(const std::string& phase)>;

struct LevelPlay {
    /// The screen the level ended on: "levelClear" or "check" (empty when it never ended).
    std::string result;
    /// Most live drops and pieces seen while pouring.
    int drops = 0, pieces = 0;
};

/// Plays the current level from the main screen: rests, pours, drops pieces, checks, waits on the
/// result screen, then leaves it (next level on a clear, skip on a miss). `overflow` keeps the
/// pour running until the cup spills over instead of pouring the target. `finePhases` looks for
/// the result screen after every frame of the scan (not every fifth), so its first frames count
/// for it; it asks for the state more often.
LevelPlay PlayLevel(const Command& command, const PhaseMark& mark, bool overflow,
                    bool finePhases = false);

}  // namespace bench
