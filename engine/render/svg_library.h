#pragma once
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace engine::render {

/// librsvg and cairo, opened the first time art is drawn rather than when the program loads: the
/// two bring some forty libraries of their own, which a run that never draws (headless) would
/// otherwise pay for at every start.
struct SvgLibrary {
#define MIXCUP_SVG_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/render/svg_library_functions.h"
#undef MIXCUP_SVG_FUNCTION

    /// The library, opened once for the whole process; null with `error` set when it cannot be.
    static const SvgLibrary* Get(std::string* error);
};

}  // namespace engine::render
