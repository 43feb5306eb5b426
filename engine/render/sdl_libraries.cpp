#include "engine/render/sdl_libraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine::render {

namespace {
// SDL_image has no init count of its own, so its holders are counted here.
int& ImageHolders() {
    static int count = 0;
    return count;
}
}  // namespace

SdlLibraries::SdlLibraries(bool video) : video_(video) {
    if (video_) videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    fontsReady_ = TTF_Init() == 0;  // counted by SDL_ttf itself
    if (ImageHolders()++ == 0) IMG_Init(IMG_INIT_PNG);
}

SdlLibraries::~SdlLibraries() {
    if (--ImageHolders() == 0) IMG_Quit();
    if (fontsReady_) TTF_Quit();
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine::render
