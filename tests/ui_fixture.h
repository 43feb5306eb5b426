#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using namespace engine;

/// An engine without renderer or audio on a 1080 × 1920 screen (one window pixel per reference
/// pixel), with one canvas.
struct UiFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = 1080;
        c.height = 1920;
        c.dataDir = ::testing::TempDir() + "mixcup_ui_" + std::to_string(::getpid());
        return c;
    }
    Engine engine{Config()};
    Node& canvas = ui::CreateCanvas(engine.scene(), "Canvas");

    ~UiFixture() override { std::filesystem::remove_all(Config().dataDir); }

    Scene& scene() { return engine.scene(); }
    input::Input& input() { return engine.input(); }
    void Frame() { engine.RunFrame(1.0f / 60); }

    /// A panel with a plain image (a raycast target).
    Node& Panel(const std::string& name, Node* parent, ui::RectDef rect) {
        Node& n = ui::CreateElement(scene(), name, parent, rect);
        n.AddComponent<ui::Image>();
        return n;
    }
    /// A button whose events append "d", "u" and "c" to `log`.
    ui::Button* MakeButton(const std::string& id, Node* parent, ui::RectDef rect,
                           std::string& log) {
        Node& n = Panel(id, parent, rect);
        auto* b = n.AddComponent<ui::Button>(id);
        b->onPointerDown.AddListener([&log] { log += "d"; });
        b->onPointerUp.AddListener([&log] { log += "u"; });
        b->onClick.AddListener([&log] { log += "c"; });
        return b;
    }
    /// A press and release a frame apart, as the platform would feed them.
    void Tap(Vec2 down, Vec2 up) {
        input().PointerDown(0, down.x, down.y);
        Frame();
        input().PointerMove(0, up.x, up.y);
        input().PointerUp(0, up.x, up.y);
        Frame();
    }
};

}  // namespace ui_test
