/*
 * Runs a line-based JSON protocol for driving the game: a command comes in through Submit, Run
 * dispatches on its "do", and the answer leaves through the writer as one JSON line. Some commands
 * answer at once; those that need time to pass leave a condition in pending_, which AfterFrame
 * tests, so it has to be called as frames go by or they never finish. Only one command can be
 * pending, and a line sent meanwhile is refused without disturbing it. Handlers report bad input
 * by throwing CommandError, which Submit turns into an answer with "ok" false.
 */
#include "app/control_channel.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "app/engine_bridge.h"
#include "app/state_registry.h"
#include "engine/engine.h"

namespace app {
namespace {

using nlohmann::json;

// A command the channel refuses; its text goes back as the answer's "error".
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The missing "do" has its own message because the general one quotes the value of "do". Run
// checks that "do" is a string before any other field is read. The reference returned points into
// the command, so it must not outlive it.
const json& Field(const json& command, const char* name) {
    auto it = command.find(name);
    if (it == command.end()) {
        if (std::string_view(name) == "do") throw CommandError("a command needs \"do\"");
        throw CommandError("'" + command.at("do").get<std::string>() + "' needs \"" + name + "\"");
    }
    return *it;
}

// Every consumer takes a float, so a double beyond float range is as unusable as infinity.
double Number(const json& command, const char* name) {
    const json& v = Field(command, name);
    // The type test comes first: get<double>() on a string would throw the library's own error
    // instead of this message.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > FLT_MAX)
        throw CommandError(std::string("\"") + name + "\" must be a finite number");
    return v.get<double>();
}

// An error may quote the line it refuses; bytes outside printable ASCII go back as \xNN so an
// answer is always valid JSON text whatever came in.
std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned matters: as a negative char, byte 0xe9 would be widened with its sign and print as
    // ffffffe9.
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // Four characters, as in \x0a, and the terminating zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

// Decimals are refused even when whole, so 3 passes and 3.0 does not. An unsigned value too big
// for long long turns negative in the conversion and fails the lower bound. The upper bound also
// fits a 32-bit long.
long Count(const json& command, const char* name) {
    const json& v = Field(command, name);
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100'000'000)
        throw CommandError(std::string("\"") + name + "\" must be a whole number from 0 to 1e8");
    return static_cast<long>(v.get<long long>());
}

std::string Text(const json& command, const char* name) {
    const json& v = Field(command, name);
    if (!v.is_string() || v.get<std::string>().empty())
        throw CommandError(std::string("\"") + name + "\" must be a non-empty string");
    return v.get<std::string>();
}

// Keys pass allowMove as false: they only go down and up.
PointerPhase Phase(const json& command, bool allowMove) {
    const std::string p = Text(command, "phase");
    if (p == "down") return PointerPhase::Down;
    if (p == "up") return PointerPhase::Up;
    if (p == "move" && allowMove) return PointerPhase::Move;
    throw CommandError("\"phase\" must be " +
                       std::string(allowMove ? "down, up or move" : "down or up") + ", not '" + p +
                       "'");
}

}  // namespace

ControlChannel::ControlChannel(engine::Engine& engine, const StateRegistry& state, Writer writer)
    : engine_(engine), state_(state), writer_(std::move(writer)) {}

void ControlChannel::Submit(std::string_view line) {
    // Blank lines get no answer at all, even while a command is running.
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return;  // not a command
    // The running command keeps its own answer for later, so a client that does not wait gets this
    // refusal first.
    if (pending_) return Fail("a command is still running");
    if (line.size() > kMaxLineBytes)
        return Fail("a command line may hold at most " + std::to_string(kMaxLineBytes) + " bytes");
    json command;
    try {
        command = json::parse(line);
    } catch (const json::exception& e) {
        // Parse errors, and numbers beyond double range (which the parser reports apart).
        return Fail(std::string("malformed JSON: ") + e.what());
    }
    if (!command.is_object()) return Fail("a command is a JSON object");
    // CommandError is itself a std::exception, so its handler has to stand first for a refusal to
    // go back in its own words, without the "command failed" prefix.
    try {
        Run(command);
    } catch (const CommandError& e) {
        Fail(e.what());
    } catch (const std::exception& e) {
        // A command must never take the game down with it.
        pending_.reset();
        Fail(std::string("command failed: ") + e.what());
    }
}

void ControlChannel::Run(const json& command) {
    const json& verb = Field(command, "do");
    if (!verb.is_string()) throw CommandError("\"do\" must be a string");
    const std::string name = verb.get<std::string>();
    if (name == "step") return Step(Count(command, "frames"));
    if (name == "wait") {
        const double s = Number(command, "seconds");
        if (s < 0 || s > 1e6) throw CommandError("\"seconds\" must be from 0 to 1e6");
        return WaitSeconds(s);
    }
    if (name == "pointer") return Pointer(command);
    if (name == "key") return Key(command);
    if (name == "tilt") return Tilt(command);
    if (name == "buttons") return Buttons();
    if (name == "press") return PressOrRelease(command, true);
    if (name == "release") return PressOrRelease(command, false);
    if (name == "tap") return Tap(command);
    if (name == "screenshot") return Screenshot(command);
    if (name == "state") return State(command);
    if (name == "quit") {
        // Only a flag is set here, so the quit command still gets its answer.
        quit_ = true;
        return Answer({{"ok", true}});
    }
    // Looked up after the built-in names, so a scene command registered under one of those, such
    // as "step", is never reached.
    if (auto it = sceneCommands_.find(name); it != sceneCommands_.end()) {
        Json answer = {{"ok", true}};
        // The scene command can add members to the answer; a non-empty return value is a refusal,
        // and the answer built so far is dropped.
        const std::string error = it->second(command, answer);
        if (!error.empty()) throw CommandError(error);
        return Answer(answer);
    }
    throw CommandError("unknown command '" + name + "'");
}

void ControlChannel::AddCommand(std::string name, SceneCommand command) {
    // Adding a name a second time replaces the earlier command.
    sceneCommands_[std::move(name)] = std::move(command);
}

void ControlChannel::Step(long frames) {
    // At frame 100, 3 frames give a target of 103. With 0 frames the target is already met and the
    // answer goes out before Submit returns.
    const long target = engine_.frame() + frames;
    WaitFor([this, target] { return engine_.frame() >= target; }, [this] { AnswerClock(); });
}

void ControlChannel::WaitSeconds(double seconds) {
    // For example 0.6 seconds is 36 frames, 0.02 is 1.2 and rounds up to 2, and 0.0166667 is
    // 1.000002, which the slack brings back to 1.
    if (engine_.config().headless) {
        // The virtual clock moves in whole frames. Seconds written with a few decimals (0.0166667
        // for one frame) land a hair off a whole frame; within 1e-4 of a frame counts as on it.
        return Step(static_cast<long>(std::ceil(seconds * 60.0 - 1e-4)));
    }
    // Wall seconds: a full-screen ad's card pauses the game's clock, not this one.
    const double target = engine_.time().unscaledTime + seconds;
    WaitFor([this, target] { return engine_.time().unscaledTime >= target - 1e-6; },
            [this] { AnswerClock(); });
}

void ControlChannel::Pointer(const json& command) {
    const PointerPhase phase = Phase(command, true);
    const double x = Number(command, "x"), y = Number(command, "y");
    // Every field is read before this call, so a refused command injects nothing. The answer
    // follows without waiting for a frame; a script has to step to let one run.
    InjectPointer(engine_, phase, float(x), float(y));
    AnswerClock();
}

void ControlChannel::Key(const json& command) {
    const std::string key = Text(command, "key");
    const bool down = Phase(command, false) == PointerPhase::Down;
    if (!InjectKey(engine_, key, down)) throw CommandError("unknown key '" + key + "'");
    AnswerClock();
}

void ControlChannel::Tilt(const json& command) {
    // A sent tilt holds until reset, so a script that mixes it with the arrow keys can give the
    // keys back.
    if (const auto reset = command.find("reset"); reset != command.end()) {
        // A "reset" of false is refused instead of being ignored, and with "reset" present any "x"
        // is not read.
        if (!reset->is_boolean() || !reset->get<bool>())
            throw CommandError("\"reset\" must be true");
        ResetTilt(engine_);
    } else {
        InjectTilt(engine_, float(Number(command, "x")));
    }
    AnswerClock();
}

void ControlChannel::Buttons() {
    Json list = Json::array();
    // The ids listed here are the ones press, release and tap look up.
    for (const ButtonInfo& b : VisibleButtons(engine_))
        list.push_back({{"id", b.id}, {"rect", {b.x, b.y, b.w, b.h}}});
    Answer({{"ok", true}, {"buttons", std::move(list)}});
}

namespace {
// Searches the buttons visible now, and the first one with the id wins. A button at x 100 with
// width 40 gives x 120.
std::optional<std::pair<float, float>> CentreOf(engine::Engine& engine, const std::string& id) {
    for (const ButtonInfo& b : VisibleButtons(engine))
        if (b.id == id) return std::make_pair(b.x + b.w / 2, b.y + b.h / 2);
    return std::nullopt;
}
}  // namespace

void ControlChannel::PressOrRelease(const json& command, bool down) {
    const std::string id = Text(command, "button");
    auto at = CentreOf(engine_, id);
    // A button may vanish while it is held; the release then goes to the point where it was
    // pressed, so the pointer can still come up. While the button is visible, its present centre
    // is used, even if it has moved since the press.
    if (!at && !down && held_.count(id)) at = held_[id];
    if (!at) throw CommandError("no visible button '" + id + "'");
    InjectPointer(engine_, down ? PointerPhase::Down : PointerPhase::Up, at->first, at->second);
    // Remembered for a release that comes after the button has gone.
    if (down)
        held_[id] = *at;
    else
        held_.erase(id);
    Answer({{"ok", true},
            {"frame", engine_.frame()},
            {"time", ReportedTime(engine_.time().time)},
            {"x", at->first},
            {"y", at->second}});
}

void ControlChannel::Tap(const json& command) {
    const std::string id = Text(command, "button");
    const auto at = CentreOf(engine_, id);
    if (!at) throw CommandError("no visible button '" + id + "'");
    // Down, one frame, up, and the frame that sees the up: the click has landed by the answer.
    InjectPointer(engine_, PointerPhase::Down, at->first, at->second);
    // Pressed at frame 50, the pointer goes up once frame 51 is reached, and the answer comes at
    // frame 52.
    const long downFrame = engine_.frame() + 1;
    WaitFor([this, downFrame] { return engine_.frame() >= downFrame; },
            [this, at] {
                // The point was captured by value at the press, so the up lands there even if the
                // button has moved or gone.
                InjectPointer(engine_, PointerPhase::Up, at->first, at->second);
                const long upFrame = engine_.frame() + 1;
                // Waiting again from inside a finish callback works because AfterFrame has emptied
                // pending_ before calling it.
                WaitFor([this, upFrame] { return engine_.frame() >= upFrame; },
                        [this] { AnswerClock(); });
            });
}

void ControlChannel::Screenshot(const json& command) {
    const std::string path = Text(command, "path");
    std::string error;
    if (!TakeScreenshot(engine_, path, error)) throw CommandError(error);
    Answer({{"ok", true}, {"path", path}});
}

void ControlChannel::State(const json& command) {
    Json answer = {{"ok", true}};
    Json snapshot;
    if (const auto only = command.find("only"); only != command.end()) {
        // A script that reads a few members need not wait for the rest to be built and sent.
        if (!only->is_array()) throw CommandError("\"only\" must be an array of member names");
        // A set, so a name given twice is asked for once. The whole array is checked before the
        // snapshot is taken.
        std::set<std::string> names;
        for (const json& name : *only) {
            if (!name.is_string() || name.get<std::string>().empty())
                throw CommandError("\"only\" must be an array of member names");
            names.insert(name.get<std::string>());
        }
        snapshot = state_.Snapshot(engine_, names);
    } else {
        snapshot = state_.Snapshot(engine_);
    }
    // The snapshot's members sit at the top level beside "ok", so a member of that name would
    // replace the flag.
    for (auto& [key, value] : snapshot.items()) answer[key] = std::move(value);
    Answer(answer);
}

// A condition that already holds finishes within this call and never becomes pending. Otherwise
// pending_ is overwritten, so it must be empty on entry; Submit sees to that by refusing a second
// command.
void ControlChannel::WaitFor(std::function<bool()> done, std::function<void()> finish) {
    if (done()) return finish();
    pending_ = Pending{std::move(done), std::move(finish)};
}

void ControlChannel::AfterFrame() {
    if (!pending_ || !pending_->done()) return;
    // Moved out and cleared before the call, since finish may set a new pending_, as Tap does for
    // its second half. Resetting afterwards would throw that away and the tap would never be
    // answered.
    auto finish = std::move(pending_->finish);
    pending_.reset();
    finish();
}

// The waiting command's finish never runs; its client gets this failure as the answer instead.
// With nothing pending, no answer is sent.
void ControlChannel::Abandon(const std::string& why) {
    if (!pending_) return;
    pending_.reset();
    Fail(why);
}

void ControlChannel::AnswerClock() {
    Answer({{"ok", true}, {"frame", engine_.frame()}, {"time", ReportedTime(engine_.time().time)}});
}

// The indent of -1 keeps the JSON on one line, and line breaks inside strings are escaped, so an
// answer is always a single line. Without the replace handler, dump would throw on invalid UTF-8.
void ControlChannel::Answer(const Json& answer) {
    // A reporter's text could hold invalid UTF-8; the answer still goes out.
    writer_(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void ControlChannel::Fail(const std::string& error) {
    // Printable has to run first, because parser messages can quote raw bytes of the line; dump
    // then doubles the backslashes it put in.
    Answer({{"ok", false}, {"error", Printable(error)}});
}

}  // namespace app
