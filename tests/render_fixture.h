#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace render_test {

using namespace engine;

/// 8-bit colour read back from a frame.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

/// Roughly equal, allowing for blending round-off.
inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

/// A scene (from an engine without a renderer of its own) and a headless renderer over the test
/// art in tests/data/art. 200 × 400 pixels: 40 px per world unit, world x in [-2.5, 2.5].
struct RenderFixture : ::testing::Test {
    static EngineConfig Config() {
        EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.dataDir = ::testing::TempDir() + "mixcup_render_" + std::to_string(::getpid());
        return c;
    }
    static render::RenderConfig RenderCfg() {
        render::RenderConfig r;
        r.headless = true;
        r.width = 200;
        r.height = 400;
        r.assetRoot = std::string(MIXCUP_SOURCE_DIR) + "/tests/data";
        r.clearColor = Color::White();
        return r;
    }
    Engine engine{Config()};
    render::Renderer renderer{RenderCfg(), engine.log()};

    ~RenderFixture() override { std::filesystem::remove_all(Config().dataDir); }

    render::Sprite* AddSprite(const std::string& name, render::SpriteDef def, Vec3 at) {
        Node& n = engine.scene().CreateNode(name);
        n.SetPosition(at);
        return n.AddComponent<render::Sprite>(std::move(def));
    }
    /// Draws a frame and reads it back.
    render::SurfacePtr Frame() {
        renderer.Draw(engine.scene());
        return renderer.CaptureFrame();
    }
    Rgb WorldPixel(SDL_Surface* s, Vec2 world) {
        const Vec2 p = renderer.camera().WorldToScreen(world);
        return PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

}  // namespace render_test
