#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class ParallelJobs;
}

/// One drop as the field sees it: centre and radius in field pixels (x right, y down).
struct MetaballDrop {
    float x = 0, y = 0;
    /// The drop's physical radius, field pixels.
    float radius = 1;
    engine::Color color = engine::Color::White();
    /// Direction of motion (unit, field pixels' axes) and how far the bump is drawn out along
    /// it: 1 is round. A falling stream of separate drops then reads as one running stream.
    float dirX = 0, dirY = 1;
    float stretch = 1;
    bool operator==(const MetaballDrop&) const = default;
};

struct MetaballFieldDef {
    /// How far a drop's influence reaches, as a multiple of its radius.
    float reach = 2.6f;
    /// Field level of the body's edge. With reach 2.6 a lone drop's edge lies at 1.1 radii, so
    /// the body ends about where the drops touch the glass, and two touching drops already merge
    /// (their midpoint sums to about 1.45).
    float threshold = 0.674f;
    /// Image pixels per field pixel (whole number, at least 1). The field is smooth, so it is
    /// computed coarse and cut at the threshold only after interpolating it to the image's
    /// pixels: the edge stays as sharp as the image while the drops cost a quarter (2) of the
    /// work.
    int upscale = 2;
    /// Width of the antialiased edge, image pixels.
    float edgeWidth = 1.3f;
    /// Opacity of the body, 0 to 1. Fully opaque pixels blend fastest.
    float opacity = 1.0f;
    /// Width of the lighter band along the inside of the upper edge (the surface), image pixels
    /// (0: none).
    float rimWidth = 5.0f;
    /// How far the band is lightened towards white at the very edge, 0 to 1.
    float rimLight = 0.28f;
    /// How much darker the liquid gets with depth below its surface, 0 to 1, reached
    /// `depthRange` image pixels down (0: no shading).
    float depthShade = 0.0f;
    float depthRange = 300.0f;
};

/// Integer pixel rectangle; empty when w or h is 0.
struct FieldRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

/// A painted tile; every pixel of an opaque one is fully opaque, so it may be drawn without
/// blending.
struct FieldTile : FieldRect {
    bool opaque = false;
};

/// The liquid's look, computed on the CPU: every drop adds a smooth bump (1 - d²/R²)² to a
/// density field; where the sum passes the threshold the liquid is solid. That is what a blur
/// followed by an alpha cut gives, without reading an image back: the field is only computed
/// over the drops' bounding box, and the edge gets an exact antialias from the field's slope,
/// so it stays sharp and smooth at any resolution.
///
/// Colour is the mean of the nearby drops' colours weighted by the square of their bump, so
/// drops of different colours keep their own colour with a narrow blend where they touch.
class MetaballField {
public:
    explicit MetaballField(MetaballFieldDef def = {}) : def_(def) {}

    const MetaballFieldDef& def() const { return def_; }
    /// Threads that share the adding up and the painting when the liquid is large (not owned;
    /// null: all on the caller's thread). The image is the same either way.
    void SetJobs(engine::ParallelJobs* jobs) { jobs_ = jobs; }
    void SetDef(const MetaballFieldDef& def) { def_ = def; }

    /// The area drops may be painted in, field pixels from (0, 0); drops outside are cut.
    void SetBounds(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Adds up the drops' field and returns the box of field pixels it covers (within the
    /// bounds); empty when nothing shows.
    FieldRect Render(const std::vector<MetaballDrop>& drops);

    /// Writes the last Render's image, imageWidth() × imageHeight() pixels, into `image` (rows
    /// of `pitch` pixels, top to bottom), packed ARGB8888 with straight alpha. Only the tiles
    /// that hold liquid (tiles()) are written; every pixel outside them is transparent and left
    /// as it was in `image`.
    void Paint(uint32_t* image, int pitch);
    /// The tiles of the last Paint that hold liquid, in image pixels from the image's top-left,
    /// row by row; neighbours in a row alike in opacity are joined into one.
    const std::vector<FieldTile>& tiles() const { return tiles_; }
    /// Tile side in field pixels.
    static constexpr int kTile = 16;
    /// The same into a buffer of its own, imageWidth() pixels a row.
    const std::vector<uint32_t>& Paint();
    int imageWidth() const { return painted_.w * Upscale(); }
    int imageHeight() const { return painted_.h * Upscale(); }
    FieldRect painted() const { return painted_; }

private:
    // Add the drop's bump to the box's rows rowA to rowB.
    void Splat(const MetaballDrop& d, int rowA, int rowB, std::vector<float>& columns);
    void SplatStretched(const MetaballDrop& d, int rowA, int rowB);
    // How many bands to split `rows` into (at least rowsPerUnit each), and running them.
    int Bands(int rows, int rowsPerUnit) const;
    void RunBands(int bands, const std::function<void(int)>& band);
    int Upscale() const { return def_.upscale < 1 ? 1 : def_.upscale; }

    MetaballFieldDef def_;
    int width_ = 0, height_ = 0;
    FieldRect painted_;
    /// The liquid's surface row in each column of the box, smoothed, for the depth shading.
    void MeasureDepth();
    void MarkLiveTiles(int tilesX, int tilesY);
    // The packed inside colour of each cell of a row of the box from cell `first`, shaded for
    // the depth of field row `row` below the surface.
    void InsideColours(size_t first, float row, float shadePerCell, uint32_t alpha,
                       uint32_t* out) const;

    // Per field pixel of the box: density, colour weight and the weighted colour sums.
    std::vector<float> f_, w_, r_, g_, b_;
    std::vector<float> tops_, surface_, surfaceSmooth_;
    // The first image column (row) of each quad of field pixels, from the quad left of
    // (above) the box on.
    std::vector<int> firstX_, firstY_;
    // Per image column (row): how far its centre lies across its quad, 0 to 1.
    std::vector<float> fractionX_, fractionY_;
    enum QuadKind : uint8_t { kOutside, kEmpty, kInside, kEdge };
    // Each band's own working rows: the shares of the drop being added from each column; each
    // cell's inside colour and what each quad is, in the quad row being painted.
    struct Scratch {
        std::vector<float> columns;
        std::vector<uint32_t> colours;
        std::vector<uint8_t> kinds;
    };
    std::vector<Scratch> scratch_;
    engine::ParallelJobs* jobs_ = nullptr;
    std::vector<uint32_t> pixels_;
    std::vector<uint8_t> live_;    // per tile of the box: holds liquid
    std::vector<uint8_t> opaque_;  // per tile of the box: every quad inside
    std::vector<FieldTile> tiles_;
};
