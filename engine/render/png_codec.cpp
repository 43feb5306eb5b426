// PNG through libpng's simple interface: the library is loaded anyway (cairo reads and writes
// PNG with it), where an image library would bring a decoder for every format with it.
#include "engine/render/png_codec.h"

#include <png.h>

namespace engine::render {

// Encodes in two passes over the same pixels: the first only asks libpng for the size, the second
// writes into a string of that size. `png` is emptied when libpng fails but left as it was when
// the conversion fails.
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) {
            error = std::string("cannot encode: ") + SDL_GetError();
            return false;
        }
        // `converted` still owns the new surface; the parameter only borrows it until the function
        // returns.
        surface = converted.get();
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface->w);
    image.height = png_uint_32(surface->h);
    image.format = PNG_FORMAT_BGRA;  // ARGB8888 words are B, G, R, A bytes in memory
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    png_alloc_size_t size = 0;
    bool done = png_image_write_get_memory_size(image, size, 0, surface->pixels, surface->pitch,
                                                nullptr) != 0;
    if (done) {
        png.resize(size);
        done = png_image_write_to_memory(&image, png.data(), &size, 0, surface->pixels,
                                         surface->pitch, nullptr) != 0;
        // Cuts the string to the byte count libpng reports after writing, so nothing trails the
        // image.
        png.resize(size);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!done || png.empty()) {
        error = std::string("cannot encode: ") + image.message;
        png.clear();
        return false;
    }
    return true;
}

SurfacePtr LoadPngFile(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return nullptr;
    }
    // Set between the two read calls: the first fills in the file's own format, the second
    // converts to the one found here, so grey or palette files also arrive as four bytes a pixel.
    image.format = PNG_FORMAT_BGRA;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        error = SDL_GetError();
        // A begun read holds libpng state until it is finished or freed, so leaving early has to
        // free it.
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, out->pixels, out->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    return out;
}

}  // namespace engine::render
