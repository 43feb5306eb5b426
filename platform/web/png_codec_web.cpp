// PNG in the browser: the page's SDL_image (its own small decoder and encoder) does it.
#include <SDL_image.h>

#include "engine/render/png_codec.h"

namespace engine::render {
namespace {

// An SDL stream that appends whatever is written to a string.
SDL_RWops* OpenStringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // The PNG writer only streams forward; asking where it is is all it may do.
        if (whence != RW_SEEK_CUR || offset != 0)
            return SDL_SetError("a string writer cannot seek");
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    SDL_RWops* rw = OpenStringWriter(png);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || png.empty()) {
        error = std::string("cannot encode: ") + IMG_GetError();
        return false;
    }
    return true;
}

SurfacePtr LoadPngFile(const std::string& path, std::string& error) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    SurfacePtr out(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!out) error = SDL_GetError();
    return out;
}

}  // namespace engine::render
