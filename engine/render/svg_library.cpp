#include "engine/render/svg_library.h"

#include "engine/core/late_library.h"

namespace engine::render {

namespace {

struct Loaded {
    SvgLibrary functions;
    std::string error;  // empty when every function was found
};

Loaded Open() {
    Loaded out;
    // Cairo and GLib come with librsvg; a look-up through its handle searches them too.
    void* rsvg = OpenLateLibrary("librsvg-2.so.2", out.error);
    if (!rsvg) return out;
#define MIXCUP_SVG_FUNCTION(name) FindLateFunction(rsvg, out.functions.name, #name, out.error);
#include "engine/render/svg_library_functions.h"
#undef MIXCUP_SVG_FUNCTION
    return out;
}

}  // namespace

const SvgLibrary* SvgLibrary::Get(std::string* error) {
    static const Loaded loaded = Open();  // thread-safe once
    if (!loaded.error.empty()) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine::render
