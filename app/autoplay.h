#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay_tally.h"

namespace app {

/// The built-in player: it sees the game only through control-channel answers (`state` and
/// `buttons`) and plays only through control-channel commands, so it meets the same hit testing
/// as a finger. It pours the target, checks, and then takes whatever buttons the screens list,
/// choosing among them at random from its seed; so it copes with screens it has never heard of.
class Autoplay {
public:
    struct Def {
        int levels = 1;
        /// 1: pours on the target; lower: each amount is off by up to (1 - skill) of it.
        float skill = 1.0f;
        uint32_t seed = 0;
        /// Resident memory in KiB, sampled every `kSampleLevels` levels; null: not sampled.
        std::function<long()> residentKb = nullptr;
    };
    explicit Autoplay(Def def);

    /// The next command line; the answer to the previous one has come in by then.
    std::string Next();
    /// Every answer of the channel, in order.
    void OnAnswer(const std::string& line);

    /// Finished: the levels are played, or it is stuck (see `failure`).
    bool done() const { return done_; }
    /// Why the run failed (stuck on a screen, a refused command); empty while it goes well.
    const std::string& failure() const { return failure_; }
    /// The figures: one JSON object for the run's last line.
    nlohmann::ordered_json Report(double wallSeconds) const;

    /// Simulated seconds with no change on the screen before the run counts as stuck.
    static constexpr double kStuckSeconds = 30.0;
    static constexpr int kSampleLevels = 50;

private:
    struct Pour {
        std::string button;
        int slot = 0;
        int need = 0;
        int heldFrames = 0;
        bool pressed = false;
    };

    void Decide();
    void PlanPours();
    void ContinuePour();
    const nlohmann::json* BonusOnScreen() const;
    bool KeyDue() const;  // a key bonus floats in, or the timer's next bonus is one
    bool BonusInReach();  // one is on screen and the bot, this time, goes for it
    bool TapBonus();      // true: a tap on a floating coin or key is queued
    void ChooseButton();
    void Tap(const std::string& id);
    void WatchProgress();
    void Queue(const nlohmann::json& command);
    void Step(int frames);
    bool Listed(const std::string& id) const;
    bool OnHud() const;   // the play screen with nothing over it
    bool InPlay() const;  // and a drink to pour
    int Count(int slot) const;
    double Chance();

    Def def_;
    std::mt19937 random_;
    AutoplayTally tally_;
    std::deque<std::string> queue_;
    // What the bot asks next when its queue runs dry, and what the awaited answer answers.
    enum class Ask { State, Buttons, Act } ask_ = Ask::State, awaiting_ = Ask::Act;
    nlohmann::json state_, buttons_ = nlohmann::json::array();
    std::vector<Pour> pours_;
    bool planned_ = false;      // the drink in the cup has its pours planned
    bool waitsForKey_ = false;  // this drink, the bot waits for a key bonus before checking
    std::string signature_;
    double signatureSince_ = 0;
    std::vector<std::string> lastTaps_;
    int refused_ = 0, bonusTaps_ = 0;
    bool done_ = false;
    std::string failure_;
    nlohmann::json stuckState_;
    std::vector<long> residentKb_;
    int sampledAt_ = 0;  // levels played at the last memory sample
};

}  // namespace app
