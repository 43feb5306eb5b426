// libFuzzer target: bytes as they may come down the control channel, cut into lines and run
// against a headless game. Every line that is not blank gets exactly one answer, a JSON object
// with "ok"; a line that is not a JSON object is answered with an error. One game serves every
// input, so progress carries on from input to input as it does in a long QA session.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_channel.h"
#include "app/line_splitter.h"
#include "app/options.h"
#include "app/run.h"
#include "app/scenes.h"
#include "app/state_registry.h"
#include "engine/engine.h"

namespace {

using nlohmann::json;

// A command that waits longer than this is abandoned, which answers it; an input's lines share
// a budget so that one input stays well inside the fuzzer's time limit.
constexpr int kFramesPerLine = 90;
constexpr int kFramesPerInput = 600;

struct Game {
    Game() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "mixcup-fuzz-XXXXXX").string();
        folder = ::mkdtemp(templ.data());
        app::Options options;
        options.headless = true;
        options.dataDir = folder + "/data";
        engine = std::make_unique<engine::Engine>(app::MakeEngineConfig(options, 1));
        app::BuildScene(*engine, state, app::SceneKind::Game);
    }
    ~Game() {
        engine.reset();  // its data folder goes with the rest
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::unique_ptr<engine::Engine> engine;
    app::StateRegistry state;
};

Game& TheGame() {
    static Game game;
    return game;
}

// A screenshot's path comes from the input: keep it inside the game's folder.
std::string Sandboxed(const std::string& line, const std::string& folder) {
    json command = json::parse(line, nullptr, false);
    if (!command.is_object() || command.value("do", json()) != "screenshot" ||
        !command.contains("path") || !command["path"].is_string() ||
        command["path"].get<std::string>().empty())
        return line;
    command["path"] = folder + "/shot.png";
    return command.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void CheckAnswer(const std::string& line, const std::vector<std::string>& answers) {
    if (Blank(line)) {
        if (!answers.empty()) std::abort();  // a blank line is no command
        return;
    }
    if (answers.size() != 1) std::abort();
    const json answer = json::parse(answers[0], nullptr, false);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
    if (answer["ok"].get<bool>()) {
        const json command = json::parse(line, nullptr, false);
        if (!command.is_object()) std::abort();  // a malformed line passed for a command
    } else if (!answer.contains("error") || !answer["error"].is_string() ||
               answer["error"].get<std::string>().empty()) {
        std::abort();
    }
}

// The cut of a stream into lines must not depend on how its bytes arrive.
void CheckSplitting(std::string_view bytes, size_t chunk) {
    constexpr size_t kCap = 16;
    std::vector<std::string> whole, chunked;
    app::LineSplitter a(kCap), b(kCap);
    a.Feed(bytes, [&](std::string l) { whole.push_back(std::move(l)); });
    if (auto last = a.Finish()) whole.push_back(*last);
    for (size_t at = 0; at < bytes.size(); at += chunk)
        b.Feed(bytes.substr(at, chunk), [&](std::string l) { chunked.push_back(std::move(l)); });
    if (auto last = b.Finish()) chunked.push_back(*last);
    if (whole != chunked) std::abort();
    for (const std::string& l : whole)
        if (l.size() > kCap + 1 || l.find('\n') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t chunk = size ? 1 + data[0] % 64 : 1;
    CheckSplitting(bytes, chunk);

    Game& game = TheGame();
    std::vector<std::string> lines;
    app::LineSplitter splitter(app::ControlChannel::kMaxLineBytes);
    for (size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.substr(at, chunk), [&](std::string l) { lines.push_back(l); });
    if (auto last = splitter.Finish()) lines.push_back(*last);

    std::vector<std::string> answers;
    app::ControlChannel channel(*game.engine, game.state,
                                [&](const std::string& l) { answers.push_back(l); });
    int budget = kFramesPerInput;
    for (const std::string& line : lines) {
        if (channel.quitRequested()) break;  // the loop takes no line after quit
        answers.clear();
        channel.Submit(Sandboxed(line, game.folder));
        for (int frame = 0; channel.waiting() && frame < kFramesPerLine && budget > 0; ++frame) {
            game.engine->RunFrame(1.0f / 60.0f);
            channel.AfterFrame();
            --budget;
        }
        channel.Abandon("the fuzzer stopped waiting");
        CheckAnswer(line, answers);
    }
    return 0;
}
