#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/json_read.h"

namespace app {
namespace {

using nlohmann::json;

// Pieces (or drops) that make 100 percent, by slot.
constexpr std::array<int, 13> kMax{70, 70, 70, 120, 120, 120, 120, 85, 85, 45, 100, 100, 100};
constexpr std::array<const char*, 6> kSeeds{"WhiteRond", "BlackRond",  "PinkRond",
                                            "RedRond",   "BrownJelly", "GreenJelly"};
constexpr std::array<const char*, 4> kToppings{"Ice", "Cheese", "Caramel", "Pudding"};
// A star wave's cup glides in from the right: pour once its inside is under the pipe.
constexpr double kCupUnderPipe = 0.9;
// How often the bot, with a drink poured, waits for a key bonus that is on its way.
constexpr double kKeyPatience = 0.9;
// Longest hold of one pour button (frames): a pour that never reaches its count gives up.
constexpr int kLongestHold = 600;
// Screens over the HUD: while one shows, the drink is not being played.
constexpr std::array<const char*, 11> kOverPlay{
    "check",      "levelClear", "starLevel", "startStar",  "mainResult",    "popupLayer",
    "decoration", "setting",    "chest",     "unclockLid", "unclockRareCup"};

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string PourButton(int slot) {
    if (slot < 3) return "main.waterGroup." + std::to_string(slot);
    if (slot < 9) return "main.seedGroup." + std::to_string(slot - 3);
    return "main.toppingGroup." + std::to_string(slot - 9);
}

bool IsPourButton(const std::string& id) {
    return StartsWith(id, "main.waterGroup.") || StartsWith(id, "main.seedGroup.") ||
           StartsWith(id, "main.toppingGroup.");
}

// How much the bot wants a button off the play screen: a way on weighs most, a way back into
// the HUD least, so runs move on but still wander.
double Weight(const std::string& id, bool overPlay) {
    if (id.find("hidden") != std::string::npos || id.find("debug") != std::string::npos)
        return 0;  // testers' shortcuts, not a player's
    if (IsPourButton(id) || id == "main.check" || id == "main.cancel") return 0;
    if (StartsWith(id, "main.")) return overPlay ? 0 : 0.3;
    for (const char* way : {".next", ".play", ".claim", ".claimx5", ".getIt", ".retry", ".skip",
                            ".close", ".chest", ".noThanks", ".ok"})
        if (EndsWith(id, way)) return 3;
    return 1;
}

}  // namespace

Autoplay::Autoplay(Def def) : def_(def), random_(def.seed) {}

double Autoplay::Chance() {
    return std::uniform_real_distribution<double>(0, 1)(random_);
}

void Autoplay::Queue(const json& command) {
    queue_.push_back(command.dump());
}
void Autoplay::Step(int frames) {
    Queue({{"do", "step"}, {"frames", frames}});
}

std::string Autoplay::Next() {
    if (done_) return R"({"do":"quit"})";
    if (queue_.empty()) {
        switch (ask_) {
            case Ask::State:
                ask_ = Ask::Buttons;
                awaiting_ = Ask::State;
                return R"({"do":"state"})";
            case Ask::Buttons:
                ask_ = Ask::Act;
                awaiting_ = Ask::Buttons;
                return R"({"do":"buttons"})";
            case Ask::Act:
                Decide();
                ask_ = Ask::State;
                break;
        }
    }
    awaiting_ = Ask::Act;
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    return line;
}

void Autoplay::OnAnswer(const std::string& line) {
    json answer = json::parse(line, nullptr, false);
    if (answer.is_discarded()) answer = json::object();
    if (awaiting_ == Ask::State && JsonFlag(answer, "ok")) {
        state_ = std::move(answer);
        tally_.See(state_);
        if (def_.residentKb && tally_.levelsPlayed() >= sampledAt_ + kSampleLevels) {
            sampledAt_ = tally_.levelsPlayed();
            residentKb_.push_back(def_.residentKb());
        }
        if (JsonFlag(JsonMember(state_, "gameController"), "isChecking")) {
            pours_.clear();  // the drink is closed: the next one gets a plan of its own
            planned_ = false;
        }
        WatchProgress();
        return;
    }
    if (awaiting_ == Ask::Buttons && JsonFlag(answer, "ok")) {
        buttons_ = answer["buttons"];
        return;
    }
    if (!JsonFlag(answer, "ok")) ++refused_;
}

bool Autoplay::Listed(const std::string& id) const {
    for (const json& b : buttons_)
        if (JsonText(b, "id") == id) return true;
    return false;
}

bool Autoplay::OnHud() const {
    const json& screens = JsonMember(state_, "screens");
    if (!JsonFlag(screens, "main") || !JsonMember(state_, "popup").is_null()) return false;
    for (const char* over : kOverPlay)
        if (JsonFlag(screens, over)) return false;
    return true;
}

bool Autoplay::InPlay() const {
    return OnHud() && Listed("main.check") &&
           !JsonFlag(JsonMember(state_, "gameController"), "isChecking");
}

int Autoplay::Count(int slot) const {
    if (slot < 3) {
        const json& live = JsonMember(JsonMember(state_, "liquid"), "liveByColor");
        return live.is_array() && live.size() > size_t(slot) && live[slot].is_number()
                   ? live[slot].get<int>()
                   : 0;
    }
    if (slot < 9) return int(JsonWhole(JsonMember(state_, "seedPieces"), kSeeds[slot - 3]));
    return int(JsonWhole(JsonMember(state_, "toppingPieces"), kToppings[slot - 9]));
}

void Autoplay::Decide() {
    if (!done_ && tally_.levelsPlayed() >= def_.levels) done_ = true;
    if (done_) return Queue({{"do", "quit"}});
    if (!JsonMember(state_, "screens").is_object()) return Step(1);  // the scene is being built
    if (OnHud() && BonusInReach()) {
        // Let go of the pour to grab a floating coin or key, as a player would.
        if (!pours_.empty() && pours_.front().pressed) {
            Queue({{"do", "release"}, {"button", pours_.front().button}});
            pours_.front().pressed = false;
        }
        if (TapBonus()) return;
    }
    if (InPlay()) {
        const json& game = JsonMember(state_, "gameController");
        if (JsonFlag(game, "isStar") && JsonNumber(JsonMember(state_, "cup"), "x") > kCupUnderPipe)
            return Step(15);
        if (!planned_) {
            // Now and then a player looks round the shop or the settings mid-drink.
            const double roll = Chance();
            if (roll < 0.04 && Listed("main.decoration")) return Tap("main.decoration");
            if (roll < 0.07 && Listed("main.setting")) return Tap("main.setting");
            PlanPours();
            // A player reads the target first; the pause also lets coins and keys float in. A star
            // drink's cup does not wait.
            if (!JsonFlag(game, "isStar"))
                return Step(std::uniform_int_distribution<int>(30, 240)(random_));
        }
        if (!pours_.empty()) return ContinuePour();
        // A player after the chest waits for the key before closing the lid.
        if (waitsForKey_ && KeyDue()) return Step(15);
        // All poured: let the last drops land, then close the lid (again, if a tap went astray).
        Queue({{"do", "wait"}, {"seconds", 0.6}});
        return Tap("main.check");
    }
    ChooseButton();
}

void Autoplay::PlanPours() {
    planned_ = true;
    waitsForKey_ = Chance() < kKeyPatience;
    pours_.clear();
    const double off = 1.0 - std::clamp(double(def_.skill), 0.0, 1.0);
    const json& items = JsonMember(JsonMember(state_, "gameController"), "listItem");
    if (!items.is_array()) return;
    for (const json& item : items) {
        const int percent = int(JsonWhole(item, "targetPercent"));
        const int slot = int(JsonWhole(item, "id")) - 1;
        if (percent <= 0 || slot < 0 || slot >= int(kMax.size())) continue;
        // A few drops more than the target: some splash over the rim.
        double need = percent * kMax[slot] / 100.0 * (slot < 3 ? 1.04 : 1.0);
        need *= 1.0 + off * std::uniform_real_distribution<double>(-1, 1)(random_);
        if (Listed(PourButton(slot)))
            pours_.push_back({PourButton(slot), slot, int(std::ceil(need))});
    }
    // An unskilled hand also pours what the drink does not want.
    if (Chance() < off * 0.5) {
        const int slot = std::uniform_int_distribution<int>(0, 2)(random_);
        pours_.push_back({PourButton(slot), slot, Count(slot) + 5 + int(off * 20)});
    }
}

const json* Autoplay::BonusOnScreen() const {
    const json& bonuses = JsonMember(state_, "bonuses");
    if (!bonuses.is_array()) return nullptr;
    const json& screen = JsonMember(state_, "screen");
    for (const json& b : bonuses) {
        // A margin: one at the very edge may be gone by the time the tap lands.
        const double x = JsonNumber(b, "screenX", -1), y = JsonNumber(b, "screenY", -1);
        if (x > 20 && y > 20 && x < JsonNumber(screen, "width") - 20 &&
            y < JsonNumber(screen, "height") - 20)
            return &b;
    }
    return nullptr;
}

bool Autoplay::KeyDue() const {
    if (JsonFlag(JsonMember(state_, "gameController"), "isStar")) return false;
    const json& bonuses = JsonMember(state_, "bonuses");
    if (bonuses.is_array())
        for (const json& b : bonuses)
            if (JsonText(b, "type") == "key" &&
                JsonNumber(b, "screenX") < JsonNumber(JsonMember(state_, "screen"), "width") - 20)
                return true;  // floating in, or in reach
    // The second bonus of an arming is a key on odd levels while at most two are held.
    const json& play = JsonMember(state_, "gamePlay");
    return JsonWhole(state_, "level") % 2 == 1 && JsonWhole(state_, "numberKey") <= 2 &&
           JsonFlag(play, "isSpawningBonus") && JsonWhole(play, "numberBonus") <= 1;
}

bool Autoplay::BonusInReach() {
    return BonusOnScreen() && Chance() < 0.3;
}

bool Autoplay::TapBonus() {
    const json* b = BonusOnScreen();
    if (!b) return false;
    const double x = JsonNumber(*b, "screenX"), y = JsonNumber(*b, "screenY");
    ++bonusTaps_;
    Queue({{"do", "pointer"}, {"phase", "down"}, {"x", x}, {"y", y}});
    Step(1);
    Queue({{"do", "pointer"}, {"phase", "up"}, {"x", x}, {"y", y}});
    Step(1);
    return true;
}

void Autoplay::ContinuePour() {
    Pour& p = pours_.front();
    if (!p.pressed) {
        p.pressed = true;
        Queue({{"do", "press"}, {"button", p.button}});
        return Step(3);
    }
    if (Count(p.slot) >= p.need || p.heldFrames >= kLongestHold) {
        Queue({{"do", "release"}, {"button", p.button}});
        pours_.erase(pours_.begin());
        return Step(1);
    }
    p.heldFrames += 3;  // three frames are one drop's or piece's interval
    Step(3);
}

void Autoplay::Tap(const std::string& id) {
    Queue({{"do", "tap"}, {"button", id}});
    lastTaps_.push_back(id);
    if (lastTaps_.size() > 12) lastTaps_.erase(lastTaps_.begin());
}

void Autoplay::ChooseButton() {
    bool overPlay = false;
    for (const char* over : kOverPlay)
        overPlay = overPlay || JsonFlag(JsonMember(state_, "screens"), over);
    overPlay = overPlay || !JsonMember(state_, "popup").is_null();
    std::vector<std::string> ids;
    std::vector<double> weights;
    for (const json& b : buttons_) {
        const std::string id = JsonText(b, "id");
        const double w = Weight(id, overPlay);
        if (w <= 0) continue;
        ids.push_back(id);
        weights.push_back(w);
    }
    if (ids.empty()) return Step(15);  // a screen on its way in or out
    const size_t pick = std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_);
    Tap(ids[pick]);
    // Let the screen answer before looking again; a random pause also varies where an animation
    // is when the next tap lands.
    Step(std::uniform_int_distribution<int>(6, 40)(random_));
}

void Autoplay::WatchProgress() {
    json sig = json::array();
    for (const char* key : {"screens", "popup", "level", "coins", "numberKey", "gameController"})
        sig.push_back(JsonMember(state_, key));
    sig.push_back(JsonMember(JsonMember(state_, "liquid"), "live"));
    std::vector<std::string> ids;
    for (const json& b : buttons_) ids.push_back(JsonText(b, "id"));
    sig.push_back(ids);
    const std::string now = sig.dump();
    const double t = JsonNumber(state_, "time");
    if (now != signature_) {
        signature_ = now;
        signatureSince_ = t;
        return;
    }
    if (!done_ && t - signatureSince_ >= kStuckSeconds) {
        done_ = true;
        failure_ =
            "nothing changed for " + std::to_string(int(kStuckSeconds)) + " simulated seconds";
        stuckState_ = state_;
        stuckState_["buttons"] = buttons_;
    }
}

nlohmann::ordered_json Autoplay::Report(double wallSeconds) const {
    nlohmann::ordered_json out = {{"autoplay", failure_.empty() ? "ok" : "failed"}};
    const nlohmann::ordered_json figures = tally_.Report();  // named: items() must not dangle
    for (auto& [key, value] : figures.items()) out[key] = value;
    out["wallSeconds"] = std::round(wallSeconds * 1000) / 1000;
    out["seed"] = def_.seed;
    out["skill"] = def_.skill;
    out["bonusTaps"] = bonusTaps_;
    if (def_.residentKb) out["residentKb"] = residentKb_;
    out["refusedCommands"] = refused_;
    if (!failure_.empty()) {
        out["failure"] = failure_;
        out["lastTaps"] = lastTaps_;
        out["state"] = stuckState_;
    }
    return out;
}

}  // namespace app
