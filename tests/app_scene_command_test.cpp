// Commands a scene adds to the control channel answer like the channel's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/state_registry.h"
#include "engine/engine.h"
#include "tests/state_temp_dir.h"

namespace {

TEST(AppSceneCommand, AnswersWithItsMembersOrItsErrorAndUnknownNamesStayUnknown) {
    TempDir dir;
    engine::EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    c.dataDir = dir.path();
    engine::Engine engine(c);
    app::StateRegistry state;
    std::vector<std::string> lines;
    app::ControlChannel channel(engine, state, [&](const std::string& l) { lines.push_back(l); });
    // The handler's return value decides the outcome: an empty string means success and sends the
    // members written to `answer` after "ok", while any other text becomes the error.
    channel.AddCommand("echo", [](const nlohmann::json& command, nlohmann::ordered_json& answer) {
        if (!command.contains("word")) return std::string("'echo' needs \"word\"");
        answer["word"] = command["word"];
        return std::string();
    });

    struct Case {
        const char* line;
        const char* answer;
    };
    // Answers are compared as exact text, so member order and escaping count. "echoes" begins with
    // a registered name and must still be unknown, so names have to match whole.
    const Case cases[] = {
        {R"({"do":"echo","word":"hi"})", R"({"ok":true,"word":"hi"})"},
        {R"({"do":"echo"})", R"({"ok":false,"error":"'echo' needs \"word\""})"},
        {R"({"do":"echoes"})", R"({"ok":false,"error":"unknown command 'echoes'"})"},
    };
    for (const Case& k : cases) {
        channel.Submit(k.line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), k.answer) << k.line;
        // Such a command is answered within Submit and needs no frame to run.
        EXPECT_FALSE(channel.waiting());
    }
    // One line per case: a second answer to the same command would show up here.
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
