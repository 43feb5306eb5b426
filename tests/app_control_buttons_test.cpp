// press, release and tap go through the real input path and the UI's hit testing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/state_registry.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using nlohmann::json;
namespace ui = engine::ui;

namespace {

// Sends JSON command lines to a ControlChannel over a real engine and counts the pointer events
// that reach a few buttons. Send submits a line, runs frames for as long as the channel waits, and
// returns the answer it caught; Do and Frames build their commands on it. A press or release is
// answered before it takes effect, so a test must run a frame to see it, while tap and step run
// their own frames. The covers and the disabled buttons show which presses the UI's hit testing
// lets through.
struct Counts {
    int down = 0, up = 0, click = 0;
};

struct AppControlButtons : ::testing::Test {
    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        // The process id keeps test processes that run at the same time out of each other's data
        // folder.
        c.dataDir = ::testing::TempDir() + "mixcup_buttons_" + std::to_string(::getpid());
        return c;  // 540 x 960: half the 1080 reference width
    }
    engine::Engine engine{Config()};
    app::StateRegistry state;
    std::vector<std::string> lines;
    // Declared after the engine, the registry and the list of lines because it uses all three;
    // members are destroyed in reverse order, so it goes first.
    app::ControlChannel channel{engine, state,
                                [this](const std::string& l) { lines.push_back(l); }};
    engine::Node* canvas = nullptr;
    std::map<std::string, Counts> counts;
    std::map<std::string, engine::Node*> nodes;

    void SetUp() override {
        canvas = &engine.scene().CreateNode("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // Reference pixels from the canvas centre (y up); the screen shows them at half size.
        AddButton("t.open", {-300, 400}, {200, 100});
        AddButton("t.half", {0, 400}, {200, 100});
        AddButton("t.covered", {300, 400}, {200, 100});
        AddButton("t.hidden", {-300, 0}, {200, 100})->node().SetActive(false);
        AddButton("t.off", {0, 0}, {200, 100})->SetInteractable(false);
        // Later siblings draw on top and take the presses: one over the middle of t.half,
        // one over the whole of t.covered.
        AddCover({0, 400}, {80, 60});
        // At 240 by 140 this reaches past all four edges of the 200 by 100 button. The 80 by 60
        // cover above hides just the middle of t.half and leaves its rim free.
        AddCover({300, 400}, {240, 140});
    }

    // The id serves as node name, button id and key for both maps, so it must be unique within a
    // test.
    ui::Button* AddButton(const std::string& id, engine::Vec2 at, engine::Vec2 size) {
        engine::Node& n = engine.scene().CreateNode(id, canvas);
        n.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 0.5f}, at, size));
        n.AddComponent<ui::Image>();
        auto* b = n.AddComponent<ui::Button>(id);
        b->onPointerDown.AddListener([this, id] { counts[id].down++; });
        b->onPointerUp.AddListener([this, id] { counts[id].up++; });
        b->onClick.AddListener([this, id] { counts[id].click++; });
        nodes[id] = &n;
        return b;
    }
    // An image with no button: enough to take a press, with nothing to count it.
    void AddCover(engine::Vec2 at, engine::Vec2 size) {
        engine::Node& n = engine.scene().CreateNode("Cover", canvas);
        n.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 0.5f}, at, size));
        n.AddComponent<ui::Image>();
    }

    json Send(const std::string& line) {
        const size_t before = lines.size();
        channel.Submit(line);
        // A command that is answered at once runs no frame here. For the others AfterFrame follows
        // each frame, so the channel sees the result of the frame just run.
        while (channel.waiting()) {
            engine.RunFrame(1.0f / 60);
            channel.AfterFrame();
        }
        EXPECT_EQ(lines.size(), before + 1) << line;
        // Anything but one new answer gives null JSON, so the caller's own checks fail too and an
        // older line is not mistaken for the reply.
        return lines.size() == before + 1 ? json::parse(lines.back()) : json();
    }
    json Do(const std::string& verb, const std::string& button) {
        return Send(json{{"do", verb}, {"button", button}}.dump());
    }
    void Frames(int n) { Send(json{{"do", "step"}, {"frames", n}}.dump()); }
};

TEST_F(AppControlButtons, ListsOnlyWhatAPlayerCouldPressInWindowPixels) {
    Frames(1);
    json answer = Send(R"({"do":"buttons"})");
    ASSERT_EQ(answer["ok"], true);
    std::vector<std::string> ids;
    for (const json& b : answer["buttons"]) ids.push_back(b["id"]);
    // The switched-off, disabled and fully covered buttons are missing, while t.half is listed
    // because part of it can still be reached.
    EXPECT_EQ(ids, (std::vector<std::string>{"t.open", "t.half"}));
    // t.open: centre (-300, 400) from the middle of a 1080 x 1920 canvas, at half scale.
    const json& rect = answer["buttons"][0]["rect"];
    // The left edge is 140 reference pixels in, so 70 on screen. Window pixels count down from the
    // top: 400 above the middle at 960, less half the height, is 510, so 255 on screen.
    EXPECT_NEAR(rect[0].get<double>(), (540 - 300 - 100) / 2.0, 0.5);
    EXPECT_NEAR(rect[1].get<double>(), (960 - 400 - 50) / 2.0, 0.5);
    EXPECT_NEAR(rect[2].get<double>(), 100, 0.5);
    EXPECT_NEAR(rect[3].get<double>(), 50, 0.5);
}

TEST_F(AppControlButtons, PressAndReleaseLandInTheFramesAfterThem) {
    Frames(1);
    EXPECT_EQ(Do("press", "t.open")["ok"], true);
    EXPECT_EQ(counts["t.open"].down, 0) << "nothing happens before the next frame";
    Frames(1);
    EXPECT_EQ(counts["t.open"].down, 1);
    EXPECT_EQ(counts["t.open"].click, 0);
    EXPECT_EQ(Do("release", "t.open")["ok"], true);
    Frames(1);
    EXPECT_EQ(counts["t.open"].up, 1);
    EXPECT_EQ(counts["t.open"].click, 1);

    const long before = engine.frame();
    json tap = Do("tap", "t.open");
    EXPECT_EQ(tap["ok"], true);
    EXPECT_EQ(tap["frame"], before + 2) << "down, a frame, up, a frame";
    EXPECT_EQ(counts["t.open"].click, 2) << "the click has landed by the answer";
}

TEST_F(AppControlButtons, WhatCoversAButtonTakesThePress) {
    Frames(1);
    // The last id belongs to no button at all; it is refused in the same way as the ones that
    // exist but cannot be pressed.
    for (const char* id : {"t.covered", "t.hidden", "t.off", "t.nothing"}) {
        json answer = Do("press", id);
        EXPECT_EQ(answer["ok"], false) << id;
        EXPECT_NE(answer["error"].get<std::string>().find(id), std::string::npos) << id;
        EXPECT_EQ(Do("tap", id)["ok"], false) << id;
    }
    // Partly covered, so listed; but its centre is under the cover, which gets the press.
    EXPECT_EQ(Do("tap", "t.half")["ok"], true);
    EXPECT_EQ(counts["t.half"].down, 0);
    EXPECT_EQ(counts["t.half"].click, 0);
    // One frame from the start and two from the tap on t.half make three.
    EXPECT_EQ(engine.frame(), 3) << "the refused commands ran no frame";
}

TEST_F(AppControlButtons, AReleaseLandsEvenWhenTheButtonWasHiddenMeanwhile) {
    Frames(1);
    Do("press", "t.open");
    Frames(1);
    // Hidden while the press is held, so the release can no longer find the button by hit testing.
    nodes["t.open"]->SetActive(false);
    EXPECT_EQ(Do("release", "t.open")["ok"], true);
    Frames(1);
    EXPECT_EQ(counts["t.open"].up, 1) << "a held pour must always end";
    // The button hears the release but gets no click, since it was no longer there to be clicked.
    EXPECT_EQ(counts["t.open"].click, 0);
    EXPECT_EQ(Do("release", "t.open")["ok"], false) << "nothing held any more";
}

}  // namespace
