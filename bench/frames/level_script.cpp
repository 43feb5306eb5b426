/*
 * Drives one level purely through the given command function and reads progress back from polled
 * state, so the same script serves a game in this process or one behind a pipe. PlayLevel rests,
 * reads the target, pours, drops pieces, taps the check button, polls for a result screen and then
 * works its way back to the main screen. It announces each phase before stepping the frames that
 * belong to it. Each waiting loop has a limit of frames or rounds, so a level that gets stuck
 * still returns.
 */
#include "bench/frames/level_script.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace bench {
namespace {

// A whole (100 %) liquid is about 70 drops.
constexpr double kDropsPerPercent = 0.72;
constexpr int kRestFrames = 120;
constexpr int kResultFrames = 150;
constexpr int kMostPourFrames = 900;
constexpr int kMostPieces = 60;

Json Step(const Command& command, int frames) {
    return command({{"do", "step"}, {"frames", frames}});
}

// Only the members the script reads, the way a script that polls should ask.
Json State(const Command& command, std::initializer_list<const char*> members) {
    Json only = Json::array();
    for (const char* m : members) only.push_back(m);
    return command({{"do", "state"}, {"only", std::move(only)}});
}

std::vector<std::string> Buttons(const Command& command) {
    std::vector<std::string> out;
    // Kept in a named variable, because looping over a member of a temporary would read a
    // destroyed object.
    const Json all = command({{"do", "buttons"}});
    for (const Json& b : all["buttons"]) out.push_back(b["id"].get<std::string>());
    return out;
}

bool StartsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

// Adds up the counts of both kinds: {"seedPieces": {"a": 3, "b": 2}} gives 5. A kind that is
// absent or null adds nothing.
int Pieces(const Json& state) {
    int n = 0;
    for (const char* kind : {"seedPieces", "toppingPieces"})
        if (state.contains(kind) && state[kind].is_object())
            for (const auto& [name, count] : state[kind].items())
                if (count.is_number_integer()) n += count.get<int>();
    return n;
}

int LiveOf(const Json& state, int slot) {
    return state["liquid"]["liveByColor"][slot].get<int>();
}

}  // namespace

LevelPlay PlayLevel(const Command& command, const PhaseMark& mark, bool overflow, bool finePhases) {
    LevelPlay play;
    mark("idle");
    Step(command, kRestFrames);

    const Json start = State(command, {"listItem"});
    std::vector<int> target;
    for (const Json& item : start["listItem"]) target.push_back(item["targetPercent"].get<int>());

    mark("pour");
    // Pieces first, the way a player drops them in while the liquid runs.
    std::vector<std::string> pieceButtons;
    for (const std::string& id : Buttons(command))
        if (StartsWith(id, "main.seedGroup.") || StartsWith(id, "main.toppingGroup."))
            pieceButtons.push_back(id);
    // A spill pours a liquid the target lacks, so the level is missed.
    int wrong = 0;
    // The last slot with a zero target wins: {60, 40, 0} gives 2. With no zero among them, slot 0
    // stays chosen.
    for (int slot = 0; slot < 3 && slot < static_cast<int>(target.size()); ++slot)
        if (target[slot] == 0) wrong = slot;
    for (int slot = 0; slot < 3; ++slot) {
        if (target.size() < 3) break;
        if (overflow ? slot != wrong : target[slot] <= 0) continue;
        // Rounded up to whole drops: 40 % comes to 28.8, so 29. The overflow count is out of reach
        // on purpose, leaving the flat check or the frame limit to end the pour.
        const int want =
            overflow ? 1'000'000 : static_cast<int>(std::ceil(target[slot] * kDropsPerPercent));
        const std::string id = "main.waterGroup." + std::to_string(slot);
        command({{"do", "press"}, {"button", id}});
        int lastLive = -1, flat = 0;
        for (int frames = 0; frames < kMostPourFrames; frames += 5) {
            Step(command, 5);
            const Json s = State(command, {"liquid"});
            const int live = LiveOf(s, slot);
            play.drops = std::max(play.drops, s["liquid"]["live"].get<int>());
            if (live >= want) break;
            // Spilling over: the count stands still while the stream runs.
            flat = live <= lastLive ? flat + 1 : 0;
            lastLive = std::max(lastLive, live);
            // The spill ends at the 41st poll in a row without a new highest count, which is 205
            // frames.
            if (overflow && flat > 40) break;
        }
        command({{"do", "release"}, {"button", id}});
        if (overflow) break;
    }
    for (int round = 0; round < 20 && !pieceButtons.empty(); ++round) {
        for (const std::string& id : pieceButtons) command({{"do", "tap"}, {"button", id}});
        Step(command, 4);
        play.pieces = Pieces(State(command, {"seedPieces", "toppingPieces"}));
        if (play.pieces >= kMostPieces) break;
    }
    Step(command, 60);  // the last drops land

    mark("scan");
    command({{"do", "tap"}, {"button", "main.check"}});
    const int scanStep = finePhases ? 1 : 5;
    for (int frames = 0; frames < 1200; frames += scanStep) {
        Step(command, scanStep);
        const Json s = State(command, {"screens"});
        if (s["screens"]["check"] == true) play.result = "check";
        if (s["screens"]["levelClear"] == true) play.result = "levelClear";
        if (!play.result.empty()) break;
    }
    // The level is left as it stands, so the next call starts from whatever screen is showing.
    if (play.result.empty()) return play;

    mark(play.result == "check" ? "check screen" : "level clear");
    Step(command, kResultFrames);
    mark("leave");
    const std::string leave = play.result == "check" ? "check.skip" : "levelClear.next";
    command({{"do", "tap"}, {"button", leave}});
    // Whatever comes before the next level (an ad, a popup) is let through.
    for (int tries = 0; tries < 10; ++tries) {
        Step(command, 30);
        const Json s = State(command, {"screens", "popup"});
        if (s["screens"]["main"] == true && s["popup"].is_null()) break;
        // Taps one button outside the main screen, then steps and asks again, since the tap may
        // have changed which buttons there are.
        for (const std::string& id : Buttons(command))
            if (!StartsWith(id, "main.")) {
                command({{"do", "tap"}, {"button", id}});
                break;
            }
    }
    return play;
}

}  // namespace bench
