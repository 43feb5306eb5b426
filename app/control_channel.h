#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

class StateRegistry;

/// Runs the JSON command lines of test, benchmark and QA scripts against a live engine: one JSON
/// object per line in, exactly one JSON line out per command. Commands that need time to pass
/// (step, wait, tap) wait for the loop's frames and answer from `AfterFrame`; the loop takes no
/// new line while one waits. Knows nothing of SDL, so it runs on an engine without a window.
class ControlChannel {
public:
    using Writer = std::function<void(const std::string& line)>;

    ControlChannel(engine::Engine& engine, const StateRegistry& state, Writer writer);

    /// Longest command line taken (bytes); a longer one is answered with an error. The line
    /// reader keeps no more than one byte beyond this of any line.
    static constexpr size_t kMaxLineBytes = 1 << 20;

    /// Starts one command line: answers at once, or later when its frames have run.
    void Submit(std::string_view line);
    /// After every frame: answers a waiting command once its frames or seconds have passed.
    void AfterFrame();
    /// A command waits for frames to run.
    bool waiting() const { return pending_.has_value(); }
    /// The quit command has been answered.
    bool quitRequested() const { return quit_; }
    /// The run ends under a waiting command: answer it with this error instead.
    void Abandon(const std::string& why);

    /// A command of the scene's own ("ads"): it fills the answer's members after "ok" and
    /// returns an error text, empty on success. Answered at once.
    using SceneCommand =
        std::function<std::string(const nlohmann::json& command, nlohmann::ordered_json& answer)>;
    void AddCommand(std::string name, SceneCommand command);

private:
    using Json = nlohmann::ordered_json;
    struct Pending {
        std::function<bool()> done;
        std::function<void()> finish;
    };

    void Run(const nlohmann::json& command);
    void Step(long frames);
    void WaitSeconds(double seconds);
    void Pointer(const nlohmann::json& command);
    void Key(const nlohmann::json& command);
    void Tilt(const nlohmann::json& command);
    void Buttons();
    void PressOrRelease(const nlohmann::json& command, bool down);
    void Tap(const nlohmann::json& command);
    void Screenshot(const nlohmann::json& command);
    void State(const nlohmann::json& command);

    void WaitFor(std::function<bool()> done, std::function<void()> finish);
    void AnswerClock();
    void Answer(const Json& answer);
    void Fail(const std::string& error);

    engine::Engine& engine_;
    const StateRegistry& state_;
    Writer writer_;
    std::optional<Pending> pending_;
    // Where each held button was pressed, so a release still lands if it has gone out of view.
    std::map<std::string, std::pair<float, float>> held_;
    bool quit_ = false;
    std::map<std::string, SceneCommand> sceneCommands_;
};

}  // namespace app
