// SvgDocument in the browser: librsvg does not build for WebAssembly, so the page draws the same
// SVG files. It decodes every SVG into an image before the game starts (decoding is
// asynchronous); a raster is then drawn synchronously on a canvas at the asked pixel size and
// copied out straight-alpha, as the native rasterizer hands it over.
#include <emscripten.h>

#include <algorithm>

#include "engine/render/svg_document.h"

// The header names librsvg's handle type; here the handle is the page's decoded image.
struct _RsvgHandle {
    int image = -1;
};

namespace {

EM_JS(int, mixcup_svg_find, (const char* path, float* size), {
    const art = Module.mixcupArt.find(UTF8ToString(path));
    if (!art) return -1;
    HEAPF32[size >> 2] = art.width;
    HEAPF32[(size >> 2) + 1] = art.height;
    return art.id;
});
EM_JS(int, mixcup_svg_draw, (int image, int width, int height, int stretch, unsigned char* out),
      { return Module.mixcupArt.draw(image, width, height, stretch, out) ? 1 : 0; });

}  // namespace

namespace engine::render {

void SvgDocument::HandleUnref::operator()(_RsvgHandle* h) const {
    std::default_delete<_RsvgHandle>()(h);
}

std::unique_ptr<SvgDocument> SvgDocument::Load(const std::string& path, std::string* error) {
    float size[2] = {0, 0};
    const int image = mixcup_svg_find(path.c_str(), size);
    if (image < 0) {
        if (error) *error = "the browser could not decode it as SVG";
        return nullptr;
    }
    std::unique_ptr<SvgDocument> doc(new SvgDocument());
    doc->idle_.emplace_back(new _RsvgHandle{image});  // one page, one thread: never taken
    if (size[0] > 0 && size[1] > 0) doc->size_ = {size[0], size[1]};
    return doc;
}

SvgDocument::~SvgDocument() = default;

SurfacePtr SvgDocument::Rasterize(int width, int height, std::string* error) const {
    return Render(width, height, false, error);
}

SurfacePtr SvgDocument::RasterizeStretched(int width, int height, std::string* error) const {
    return Render(width, height, true, error);
}

SurfacePtr SvgDocument::Render(int width, int height, bool stretch, std::string* error) const {
    // RGBA bytes in memory, as the canvas gives them.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (out->pitch != width * 4 || !mixcup_svg_draw(idle_.front()->image, width, height, stretch,
                                                    static_cast<unsigned char*>(out->pixels))) {
        if (error)
            *error = "the browser could not draw it at " + std::to_string(width) + "x" +
                     std::to_string(height);
        return nullptr;
    }
    return out;
}

bool SvgDocument::RasterizeRows(SDL_Surface* out, int top, int bottom, bool stretch,
                                std::string* error) const {
    // The canvas draws whole pictures (and a page rasterizes on its one thread, so nothing asks
    // for bands): draw it whole and keep the rows asked.
    SurfacePtr whole = Render(out->w, out->h, stretch, error);
    if (!whole) return false;
    top = std::max(top, 0);
    bottom = std::min(bottom, out->h);
    if (top >= bottom) return true;
    if (SDL_ConvertPixels(out->w, bottom - top, whole->format->format,
                          static_cast<unsigned char*>(whole->pixels) + top * whole->pitch,
                          whole->pitch, out->format->format,
                          static_cast<unsigned char*>(out->pixels) + top * out->pitch,
                          out->pitch) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

// The page loads every document it lays out anyway: no quick read of the root element.
std::optional<Vec2> SvgDocument::ReadSize(const std::string&) {
    return std::nullopt;
}

}  // namespace engine::render
