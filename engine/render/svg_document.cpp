/*
 * Parses an SVG file with librsvg and draws it through cairo into SDL surfaces with straight
 * alpha. Load keeps the path and the first parsed handle and settles the size; ReadSize takes the
 * size from the file's opening bytes alone. Rasterize and RasterizeStretched go through Render,
 * which allocates a surface and has RasterizeRows fill all of it. Each drawing borrows a handle
 * with TakeHandle and returns it with GiveBack, and the mutex guards that pool of idle handles.
 */
#include "engine/render/svg_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/render/svg_library.h"

namespace engine::render {

namespace {

// Only reached once a document exists, so the library is open.
const SvgLibrary& Lib() {
    return *SvgLibrary::Get(nullptr);
}

struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* s) const { Lib().cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { Lib().cairo_destroy(c); }
};

// Takes ownership of err: the message is copied before the error is freed, so the caller must not
// touch it afterwards. Without an error or a message the fallback is used.
std::string TakeError(GError* err, const char* fallback) {
    std::string text = err && err->message ? err->message : fallback;
    if (err) Lib().g_error_free(err);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

void SvgDocument::HandleUnref::operator()(_RsvgHandle* h) const {
    Lib().g_object_unref(h);
}

std::unique_ptr<SvgDocument> SvgDocument::Load(const std::string& path, std::string* error) {
    const SvgLibrary* lib = SvgLibrary::Get(error);
    if (!lib) return nullptr;
    GError* err = nullptr;
    RsvgHandle* raw = lib->rsvg_handle_new_from_file(path.c_str(), &err);
    if (!raw) {
        if (error)
            *error = TakeError(err, "cannot read the file");
        else if (err)
            lib->g_error_free(err);
        return nullptr;
    }
    std::unique_ptr<SvgDocument> doc(new SvgDocument());
    doc->path_ = path;
    // The first handle starts out idle, so the first drawing needs no second parse.
    doc->idle_.emplace_back(raw);

    gdouble w = 0, h = 0;
    // Fails when the lengths cannot be turned into pixels, such as percentages; the viewBox then
    // gives the size, and without a usable one size_ keeps its default.
    if (lib->rsvg_handle_get_intrinsic_size_in_pixels(raw, &w, &h) && w > 0 && h > 0) {
        doc->size_ = {static_cast<float>(w), static_cast<float>(h)};
    } else {
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        lib->rsvg_handle_get_intrinsic_dimensions(raw, &hasW, &lw, &hasH, &lh, &hasViewBox,
                                                  &viewBox);
        if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
            doc->size_ = {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
    }
    return doc;
}

SvgDocument::~SvgDocument() = default;

namespace {

// The value of attribute `name` in an element's text, if it has one.
std::optional<std::string> Attribute(const std::string& element, const std::string& name) {
    // A hit inside a longer name does not count: in stroke-width the character before width is a
    // hyphen, not a space, so the search moves on.
    for (size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(element[at - 1]));
        size_t i = at + name.size();
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (!starts || i >= element.size() || element[i] != '=') continue;
        ++i;
        while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
        if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) return std::nullopt;
        const size_t end = element.find(element[i], i + 1);
        if (end == std::string::npos) return std::nullopt;
        return element.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// Plain numbers only, each followed by nothing but `unit` (if given), spaces or commas.
std::optional<std::vector<float>> Numbers(const std::string& text, const char* unit) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v)) return std::nullopt;
        p = end;
        // With px as the unit, 12px gives 12, while 12pt or 50% leaves a character that is neither
        // space nor comma, and the whole text is refused.
        if (unit && std::strncmp(p, unit, std::strlen(unit)) == 0) p += std::strlen(unit);
        if (*p && !std::isspace(static_cast<unsigned char>(*p)) && *p != ',') return std::nullopt;
        out.push_back(v);
    }
    return out;
}

std::optional<float> Length(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto v = Numbers(*text, "px");
    if (!v || v->size() != 1 || (*v)[0] <= 0) return std::nullopt;
    return (*v)[0];
}

}  // namespace

std::optional<Vec2> SvgDocument::ReadSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(4096, '\0');
    file.read(head.data(), std::streamsize(head.size()));
    // A file that cannot be opened reads zero bytes, leaving head empty, so no root element is
    // found and no size is returned.
    head.resize(size_t(file.gcount()));
    const size_t open = head.find("<svg");
    // A doctype or comment ahead of the root gives up too, as the match could lie inside it. When
    // there is none, find returns npos, which is greater than open.
    if (open == std::string::npos || head.find("<!", 0) < open) return std::nullopt;
    const size_t close = head.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string element = head.substr(open, close - open);
    const auto width = Attribute(element, "width"), height = Attribute(element, "height");
    if (width || height) {
        // As librsvg: both lengths in pixels, else it is asked.
        const auto w = Length(width), h = Length(height);
        if (!w || !h) return std::nullopt;
        return Vec2{*w, *h};
    }
    const auto box = Attribute(element, "viewBox");
    const auto v = box ? Numbers(*box, nullptr) : std::nullopt;
    // The viewBox holds x, y, width and height: 0 0 300 150 gives 300 × 150.
    if (!v || v->size() != 4 || (*v)[2] <= 0 || (*v)[3] <= 0) return std::nullopt;
    return Vec2{(*v)[2], (*v)[3]};
}

SvgDocument::Handle SvgDocument::TakeHandle() const {
    {
        // The lock covers only the pool. A new handle is parsed after it is released, so other
        // drawings need not wait for the file.
        std::lock_guard lock(handles_);
        if (!idle_.empty()) {
            Handle h = std::move(idle_.back());
            idle_.pop_back();
            return h;
        }
    }
    // Parsed once already, so it parses again (the file could only have gone since).
    return Handle(Lib().rsvg_handle_new_from_file(path_.c_str(), nullptr));
}

void SvgDocument::GiveBack(Handle handle) const {
    if (!handle) return;
    std::lock_guard lock(handles_);
    idle_.push_back(std::move(handle));
}

SurfacePtr SvgDocument::Rasterize(int width, int height, std::string* error) const {
    return Render(width, height, false, error);
}

SurfacePtr SvgDocument::RasterizeStretched(int width, int height, std::string* error) const {
    return Render(width, height, true, error);
}

SurfacePtr SvgDocument::Render(int width, int height, bool stretch, std::string* error) const {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (!RasterizeRows(out.get(), 0, height, stretch, error)) return nullptr;
    return out;
}

bool SvgDocument::RasterizeRows(SDL_Surface* out, int top, int bottom, bool stretch,
                                std::string* error) const {
    const SvgLibrary& lib = Lib();
    const int width = out->w;
    // Clamped to the surface, so a band reaching past either end is cut short, and an empty one
    // succeeds without drawing.
    top = std::max(top, 0);
    bottom = std::min(bottom, out->h);
    if (top >= bottom) return true;
    // Cairo draws straight into the surface's rows: its ARGB32 is a native-endian 0xAARRGGBB
    // word, as is SDL's ARGB8888.
    auto* rows = static_cast<unsigned char*>(out->pixels) + top * out->pitch;
    std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy> canvas(
        lib.cairo_image_surface_create_for_data(rows, CAIRO_FORMAT_ARGB32, width, bottom - top,
                                                out->pitch));
    // Cairo writes four-byte pixels at its own stride, so the surface must agree in format and
    // pitch. A failed canvas is not null; it shows only in the status.
    if (out->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        lib.cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) != out->pitch ||
        lib.cairo_surface_status(canvas.get()) != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(bottom - top) +
                     " cairo surface";
        return false;
    }
    // Cairo blends over what is there, so old pixels in the band would show through.
    std::memset(rows, 0, size_t(bottom - top) * out->pitch);
    {
        std::unique_ptr<cairo_t, CairoDestroy> cr(lib.cairo_create(canvas.get()));
        // The canvas starts at the band's first row: for rows 100 to 200, shifting up by 100
        // brings surface row 100 to its top. The viewport still spans the whole surface height, so
        // separate bands line up.
        lib.cairo_translate(cr.get(), 0, -top);
        RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(out->h)};
        // The scale is set after the translation, so the shift stays in surface pixels. Art of 100
        // × 50 stretched over 200 × 200 is scaled by 2 across and 4 down.
        if (stretch && size_.x > 0 && size_.y > 0) {
            // librsvg keeps the aspect inside a viewport; scale the art's own box instead.
            lib.cairo_scale(cr.get(), width / size_.x, out->h / size_.y);
            viewport = {0, 0, size_.x, size_.y};
        }
        Handle handle = TakeHandle();
        if (!handle) {
            if (error) *error = "the file can no longer be read";
            return false;
        }
        GError* err = nullptr;
        const bool drawn = lib.rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &err);
        // Returned before the result is checked, so a failed drawing does not lose the handle.
        GiveBack(std::move(handle));
        if (!drawn) {
            if (error)
                *error = TakeError(err, "librsvg could not draw it");
            else if (err)
                lib.g_error_free(err);
            return false;
        }
    }
    // Finishes pending drawing before the pixels are read directly.
    lib.cairo_surface_flush(canvas.get());

    // Cairo's pixels are premultiplied: SDL blends straight alpha, so divide the colour back out.
    for (int y = top; y < bottom; ++y) {
        auto* px =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = px[x];
            const uint32_t a = p >> 24;
            // Zero alpha has no colour to recover and cannot be divided by; at 255 the colour is
            // already straight.
            if (a == 0) {
                px[x] = 0;
            } else if (a != 255) {
                // Adding a / 2 rounds to nearest: alpha 128 with a stored 64 gives (16320 + 64) /
                // 128 = 128. The cap keeps a channel from spilling into its neighbour.
                auto un = [a](uint32_t c) {
                    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
                };
                px[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
                        un(p & 0xFF);
            }
        }
    }
    return true;
}

}  // namespace engine::render
