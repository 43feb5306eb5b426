#include "app/run.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

#include "app/autoplay.h"
#include "app/control_channel.h"
#include "app/line_reader.h"
#include "app/platform_loop.h"
#include "app/quit_signals.h"
#include "app/save_log.h"
#include "app/scenes.h"
#include "app/sdl_session.h"
#include "app/state_registry.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/ads/ads_control.h"
#include "game/state/game_manager.h"

namespace app {

engine::EngineConfig MakeEngineConfig(const Options& options, uint32_t seed) {
    engine::EngineConfig c;
    c.headless = options.headless;
    c.width = options.width;
    c.height = options.height;
    c.safeArea = options.safeArea;
    c.dataDir = options.dataDir;
    c.exclusiveData = true;    // two runs on one folder would overwrite each other's progress
    c.syncSavesBehind = true;  // a save costs the frame a write, not a wait for the disk
    c.seed = seed;
    c.withRenderer = true;
    c.drawOnDemand = options.headless;  // pixels only for screenshots
    // Headless plays nothing anyone hears and keeps sound time by the game clock either way, so it
    // opens no device: no mixing thread, nothing to wait for on the way out.
    c.withAudio = !options.headless;
    c.debug = options.debug;
    c.gameOptions["ads"] = AdsModeName(options.ads);
    return c;
}

namespace {
// SDL's name for the drawing back end ("software", "opengl", ...), for the log and the state.
std::string RendererName(engine::Engine& engine) {
    SDL_RendererInfo info;
    if (!engine.renderer() || !engine.renderer()->sdl() ||
        SDL_GetRendererInfo(engine.renderer()->sdl(), &info) != 0)
        return "none";
    return info.name;
}
// This process's resident memory in KiB (Linux); 0 where it cannot be read.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;  // 4 KiB pages
}
}  // namespace

int Run(const Options& options, const std::function<void(const std::string&)>& answer) {
    const auto launched = std::chrono::steady_clock::now();
    const uint32_t seed = options.seed ? *options.seed : std::random_device{}();

    // Read from the start, so commands sent with the launch are taken before the first frame.
    std::unique_ptr<LineReader> commands;
    if (options.autoplay <= 0 && !options.control.empty())
        commands = std::make_unique<LineReader>(options.control, ControlChannel::kMaxLineBytes);

    std::unique_ptr<SdlSession> sdl;
    if (!options.headless) {
        std::string error;
        sdl = SdlSession::Open(error);
        if (!sdl) {
            std::fprintf(stderr, "mixcup: %s (try --headless)\n", error.c_str());
            return 1;
        }
    }
    std::unique_ptr<engine::Engine> made;
    try {
        engine::EngineConfig config = MakeEngineConfig(options, seed);
        config.launched = launched;
        made = std::make_unique<engine::Engine>(std::move(config));
    } catch (const std::exception& e) {
        // No window or renderer could be made: say why instead of dying on an exception.
        std::fprintf(stderr, "mixcup: %s\n", e.what());
        return 1;
    }
    engine::Engine& engine = *made;
    if (sdl) engine.input().OpenSdlDevices();
    // Every frame drawn whole: the picture the partial redraws must match, to compare against.
    if (const char* full = std::getenv("MIXCUP_FULL_REDRAW");
        full && *full && std::string(full) != "0" && engine.renderer())
        engine.renderer()->SetFrameReuse(false);
    engine.log().Info("mixcup: seed " + std::to_string(seed) + ", " +
                      std::to_string(options.width) + "x" + std::to_string(options.height) +
                      (options.headless
                           ? std::string(", headless")
                           : std::string(", window on ") + SDL_GetCurrentVideoDriver()) +
                      ", ads " + AdsModeName(options.ads));

    StateRegistry state;
    const SceneKind kind = options.demo   ? SceneKind::Demo
                           : options.game ? SceneKind::Game
                                          : kDefaultScene;
    state.Add("run", [&](nlohmann::ordered_json& out) {
        out["scene"] = SceneKindName(kind);
        out["headless"] = options.headless;
        out["seed"] = seed;
        out["ads"] = AdsModeName(options.ads);
        out["renderer"] = RendererName(engine);
        out["debug"] = options.debug;
        out["screen"] = {{"width", engine.screenWidth()},
                         {"height", engine.screenHeight()},
                         {"safeArea",
                          {engine.config().safeArea.left, engine.config().safeArea.top,
                           engine.config().safeArea.right, engine.config().safeArea.bottom}}};
    });
    BuildScene(engine, state, kind);
    engine.startup().Mark("scene");
    std::unique_ptr<SaveLog> saveLog;
    // Before the first frame wakes the store, so the loading's own saves are told too.
    if (auto* store = engine.scene().root().GetComponentInChildren<GameManager>();
        store && !options.saveLog.empty()) {
        saveLog = std::make_unique<SaveLog>(options.saveLog);
        if (!saveLog->problem().empty()) engine.log().Warning("mixcup: " + saveLog->problem());
        store->onSave = [log = saveLog.get()](bool landed, const auto& values) {
            if (!values.empty()) log->Write(landed, values);
        };
    }

    std::unique_ptr<ControlChannel> channel;
    std::unique_ptr<Autoplay> bot;
    if (options.autoplay > 0) {
        bot = std::make_unique<Autoplay>(Autoplay::Def{.levels = options.autoplay,
                                                       .skill = options.autoplaySkill,
                                                       .seed = seed,
                                                       .residentKb = ResidentKb});
        channel = std::make_unique<ControlChannel>(
            engine, state, [&bot](const std::string& line) { bot->OnAnswer(line); });
    } else if (commands) {
        channel = std::make_unique<ControlChannel>(engine, state, answer);
    }
    if (channel) {
        if (kind == SceneKind::Game)
            channel->AddCommand("ads",
                                [&engine](const nlohmann::json& c, nlohmann::ordered_json& a) {
                                    return ::ApplyAdsCommand(engine, c, a);
                                });
    }
    PlatformLoop loop(engine, {.window = !options.headless,
                               .maxFrames = options.frames,
                               .commands = commands.get(),
                               .channel = channel.get(),
                               .autoplay = bot.get()});
    InstallQuitSignals();
    const auto started = std::chrono::steady_clock::now();
    int code = 0;
    try {
        code = loop.Run();
    } catch (const std::runtime_error& e) {
        // A window's renderer is made by its first frame: no renderer at all ends the run here.
        std::fprintf(stderr, "mixcup: %s\n", e.what());
        return 1;
    }
    if (bot) {
        // The figures are the run's last line; a stuck bot also fails the run.
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        answer(bot->Report(wall).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (!bot->failure().empty()) {
            std::fprintf(stderr, "mixcup: autoplay failed: %s\n", bot->failure().c_str());
            code = 3;
        }
    }
    if (const int signal = QuitSignal())
        engine.log().Info("mixcup: quitting on signal " + std::to_string(signal));
    channel.reset();
    commands.reset();  // joins the reader before the engine goes
    made.reset();      // the window goes before SDL does
    return code;
}

}  // namespace app
