#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/math.h"
#include "engine/render/sdl_handles.h"

struct _RsvgHandle;

namespace engine::render {

/// One parsed SVG file, rasterized on demand with librsvg and cairo. Rasterizing is safe from any
/// thread; one document draws one raster at a time (librsvg handles are not to be shared).
class SvgDocument {
public:
    /// Null with `error` set when the file is missing or not a readable SVG.
    static std::unique_ptr<SvgDocument> Load(const std::string& path, std::string* error);
    ~SvgDocument();

    /// Intrinsic size in CSS pixels (width/height attributes, else the viewBox, else 64 × 64).
    Vec2 size() const { return size_; }

    /// The document fitted into width × height pixels (aspect kept, centred), as straight-alpha
    /// ARGB8888; null with `error` set on failure.
    SurfacePtr Rasterize(int width, int height, std::string* error) const;
    /// The document stretched over exactly width × height pixels, each axis on its own.
    SurfacePtr RasterizeStretched(int width, int height, std::string* error) const;

private:
    SurfacePtr Render(int width, int height, bool stretch, std::string* error) const;
    struct HandleUnref {
        void operator()(_RsvgHandle* h) const;
    };
    SvgDocument() = default;
    std::unique_ptr<_RsvgHandle, HandleUnref> handle_;
    Vec2 size_{64, 64};
    mutable std::mutex drawing_;
};

}  // namespace engine::render
