#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sdl_handles.h"

struct _RsvgHandle;

namespace engine::render {

/// One parsed SVG file, rasterized on demand with librsvg and cairo. Rasterizing is safe from any
/// thread, and several threads may draw one document at once: librsvg handles are not to be
/// shared, so each drawing beyond the first takes a copy of its own, parsed again from the file.
class SvgDocument {
public:
    /// Null with `error` set when the file is missing or not a readable SVG.
    static std::unique_ptr<SvgDocument> Load(const std::string& path, std::string* error);
    ~SvgDocument();

    /// Intrinsic size in CSS pixels (width/height attributes, else the viewBox, else 64 × 64).
    Vec2 size() const { return size_; }
    /// The same size read from the file's root element without librsvg, for layout in runs that
    /// never draw; empty when the element does not state it plainly (then Load and ask).
    static std::optional<Vec2> ReadSize(const std::string& path);

    /// The document fitted into width × height pixels (aspect kept, centred), as straight-alpha
    /// ARGB8888; null with `error` set on failure.
    SurfacePtr Rasterize(int width, int height, std::string* error) const;
    /// The document stretched over exactly width × height pixels, each axis on its own.
    SurfacePtr RasterizeStretched(int width, int height, std::string* error) const;
    /// Rows [top, bottom) of the raster `out` is the whole of (ARGB8888), drawn into those rows
    /// of `out` alone, so threads may draw bands of one surface side by side. False with
    /// `error` set on failure.
    bool RasterizeRows(SDL_Surface* out, int top, int bottom, bool stretch,
                       std::string* error) const;

private:
    struct HandleUnref {
        void operator()(_RsvgHandle* h) const;
    };
    using Handle = std::unique_ptr<_RsvgHandle, HandleUnref>;
    SvgDocument() = default;
    SurfacePtr Render(int width, int height, bool stretch, std::string* error) const;
    Handle TakeHandle() const;
    void GiveBack(Handle handle) const;

    std::string path_;
    Vec2 size_{64, 64};
    mutable std::mutex handles_;
    mutable std::vector<Handle> idle_;  // parsed handles no drawing holds
};

}  // namespace engine::render
