/*
 * Starts SDL's video subsystem on request and SDL_ttf in any case, noting each success so that the
 * destructor stops only what started.
 */
#include "engine/render/sdl_libraries.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine::render {

SdlLibraries::SdlLibraries(bool video) : video_(video) {
    if (video_) videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    fontsReady_ = TTF_Init() == 0;  // counted by SDL_ttf itself
}

SdlLibraries::~SdlLibraries() {
    if (fontsReady_) TTF_Quit();
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine::render
