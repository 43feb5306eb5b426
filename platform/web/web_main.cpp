// The mixcup page's entry: options from the page's address (?seed=1&ads=never, as on the
// command line), then the browser's frame loop. The page talks to the game through the exports
// below (pre.js).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/web/page.h"
#include "platform/web/web_game.h"

extern "C" void mixcup_sdl_helpers();

namespace {

// The loop's state lives here, not on main's stack: with exceptions on, the browser loop
// unwinds main.
std::unique_ptr<web::WebGame>& Game() {
    static std::unique_ptr<web::WebGame> game;
    return game;
}

void Frame() {
    const double start = emscripten_get_now();
    const bool going = Game()->Tick(start / 1000.0);
    web::NoteFrameWork(emscripten_get_now() - start);
    if (!going) {
        emscripten_cancel_main_loop();
        Game().reset();
        std::puts("mixcup: the game has quit");
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mixcup_command(const char* line) {
    if (Game()) Game()->Queue(line);
}

EMSCRIPTEN_KEEPALIVE void mixcup_motion(float x, float y, float z) {
    if (Game()) Game()->Motion(x, y, z);
}

}  // extern "C"

int main(int argc, char** argv) {
    mixcup_sdl_helpers();
    const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        web::ShowProblem(parsed.message);
        return parsed.exitCode;
    }
    Game() = std::make_unique<web::WebGame>(parsed.options);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
