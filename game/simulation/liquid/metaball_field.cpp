#include "game/simulation/liquid/metaball_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/parallel_jobs.h"
#include "game/simulation/liquid/liquid_texture.h"

namespace {

// Beyond this distance from the threshold the field is plainly inside or outside, so the
// slope (and the antialias) is only worked out in a band around the edge.
constexpr float kEdgeBand = 0.3f;
// Cells a drop's bump is added over at a time.
constexpr int kBlock = 4;

// The five sums of the field at one cell: a drop's bump k adds k to the density and k² to the
// colour weight, and k² times its colour to the colour sums.
struct Sums {
    float *f, *w, *r, *g, *b;
};

inline void AddBump(const Sums& s, size_t i, float k, float cr, float cg, float cb) {
    k *= k;
    const float kk = k * k;
    s.f[i] += k;
    s.w[i] += kk;
    s.r[i] += kk * cr;
    s.g[i] += kk * cg;
    s.b[i] += kk * cb;
}

#if defined(__SSE2__)
struct Colour4 {
    Colour4(float r, float g, float b) : r(_mm_set1_ps(r)), g(_mm_set1_ps(g)), b(_mm_set1_ps(b)) {}
    __m128 r, g, b;
};

// The same at four cells from i.
inline void AddBump(const Sums& s, size_t i, __m128 k, const Colour4& c) {
    k = _mm_mul_ps(k, k);
    const __m128 kk = _mm_mul_ps(k, k);
    _mm_storeu_ps(s.f + i, _mm_add_ps(_mm_loadu_ps(s.f + i), k));
    _mm_storeu_ps(s.w + i, _mm_add_ps(_mm_loadu_ps(s.w + i), kk));
    _mm_storeu_ps(s.r + i, _mm_add_ps(_mm_loadu_ps(s.r + i), _mm_mul_ps(kk, c.r)));
    _mm_storeu_ps(s.g + i, _mm_add_ps(_mm_loadu_ps(s.g + i), _mm_mul_ps(kk, c.g)));
    _mm_storeu_ps(s.b + i, _mm_add_ps(_mm_loadu_ps(s.b + i), _mm_mul_ps(kk, c.b)));
}
#endif

inline uint32_t Pack(float r, float g, float b, float a) {
    return PackArgb(r, g, b, a);
}

}  // namespace

void MetaballField::SetBounds(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

FieldRect MetaballField::Render(const std::vector<MetaballDrop>& drops) {
    painted_ = {};
    if (drops.empty() || width_ == 0 || height_ == 0) return painted_;

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const MetaballDrop& d : drops) {
        const float reach = d.radius * def_.reach * std::max(1.0f, d.stretch);
        minX = std::min(minX, d.x - reach);
        minY = std::min(minY, d.y - reach);
        maxX = std::max(maxX, d.x + reach);
        maxY = std::max(maxY, d.y + reach);
    }
    // One spare pixel all round, so the slope at the box's border reads zeros outside.
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, height_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, 0, width_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, 0, height_);
    const FieldRect box{x0, y0, x1 - x0, y1 - y0};
    if (box.empty()) return painted_;
    painted_ = box;

    const size_t cells = static_cast<size_t>(box.w) * box.h;
    for (auto* v : {&f_, &w_, &r_, &g_, &b_}) v->resize(cells);
    // Band by band of rows, on the threads when the liquid is large; every cell still takes
    // the drops in their order, so the sums are the same however it is split.
    const int bands = Bands(box.h, 8);
    const int rowsPerBand = (box.h + bands - 1) / bands;
    scratch_.resize(static_cast<size_t>(bands));
    RunBands(bands, [&](int band) {
        const int rowA = band * rowsPerBand, rowB = std::min(box.h, rowA + rowsPerBand) - 1;
        if (rowA > rowB) return;
        const size_t a = static_cast<size_t>(rowA) * box.w,
                     b = static_cast<size_t>(rowB + 1) * box.w;
        for (auto* v : {&f_, &w_, &r_, &g_, &b_}) std::fill(v->begin() + a, v->begin() + b, 0.0f);
        std::vector<float>& columns = scratch_[static_cast<size_t>(band)].columns;
        for (const MetaballDrop& d : drops) {
            if (d.stretch > 1.01f)
                SplatStretched(d, rowA, rowB);
            else
                Splat(d, rowA, rowB, columns);
        }
    });
    return painted_;
}

int MetaballField::Bands(int rows, int rowsPerUnit) const {
    // Below this many cells a split costs more than it saves.
    constexpr size_t kSplitCells = 20000;
    const size_t cells = static_cast<size_t>(painted_.w) * painted_.h;
    if (!jobs_ || jobs_->threads() == 0 || cells < kSplitCells) return 1;
    // Twice the threads there are, so a thread started late leaves less undone.
    return std::clamp(rows / rowsPerUnit, 1, 2 * (jobs_->threads() + 1));
}

void MetaballField::RunBands(int bands, const std::function<void(int)>& band) {
    if (bands > 1 && jobs_)
        jobs_->Run(bands, band);
    else
        for (int i = 0; i < bands; ++i) band(i);
}

void MetaballField::Splat(const MetaballDrop& d, int rowA, int rowB, std::vector<float>& columns) {
    const FieldRect& box = painted_;
    const float reach = d.radius * def_.reach;
    if (reach <= 0) return;
    const float r2 = reach * reach;
    const float inv = 1.0f / r2;
    // Box-local centre.
    const float cx = d.x - static_cast<float>(box.x), cy = d.y - static_cast<float>(box.y);
    const int ya = std::max(rowA, static_cast<int>(std::floor(cy - reach)));
    const int yb = std::min(rowB, static_cast<int>(std::ceil(cy + reach)));
    if (ya > yb) return;
    const float cr = d.color.r, cg = d.color.g, cb = d.color.b;
    // The bump's share from the column, the same on every row (with a block to spare on both
    // sides).
    const int firstColumn = static_cast<int>(std::floor(cx - reach)) - static_cast<int>(kBlock);
    const int lastColumn = static_cast<int>(std::ceil(cx + reach)) + static_cast<int>(kBlock);
    columns.resize(static_cast<size_t>(lastColumn - firstColumn + 1));
    for (int x = firstColumn; x <= lastColumn; ++x) {
        const float px = static_cast<float>(x) + 0.5f - cx;
        columns[static_cast<size_t>(x - firstColumn)] = px * px * inv;
    }
    const Sums sums{f_.data(), w_.data(), r_.data(), g_.data(), b_.data()};
    for (int y = ya; y <= yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f - cy;
        const float dy2 = py * py;
        if (dy2 >= r2) continue;
        // The bump is cut to zero outside the reach, so a cell or two more either side of the
        // span gains exactly nothing: rounding towards zero is as good as floor and ceil here,
        // and much cheaper.
        const float span = std::sqrt(r2 - dy2);
        const int xa = std::max(0, static_cast<int>(cx - span - 0.5f));
        const int xb = std::min(box.w - 1, static_cast<int>(cx + span - 0.5f) + 1);
        const size_t row = static_cast<size_t>(y) * box.w;
        const float base = 1.0f - dy2 * inv;
        // The column shares by column index.
        const float* column = columns.data() - firstColumn;
        int x = xa;
#if defined(__SSE2__)
        // Whole blocks of four from a block boundary. A block never runs into the next row,
        // which may be another thread's.
        const __m128 vBase = _mm_set1_ps(base), vZero = _mm_setzero_ps();
        const Colour4 colour(cr, cg, cb);
        for (x = xa / kBlock * kBlock; x <= xb && x + kBlock <= box.w; x += kBlock)
            AddBump(sums, row + static_cast<size_t>(x),
                    _mm_max_ps(_mm_sub_ps(vBase, _mm_loadu_ps(column + x)), vZero), colour);
        x = std::max(x, xa);
#endif
        for (; x <= xb; ++x)
            AddBump(sums, row + static_cast<size_t>(x), std::max(0.0f, base - column[x]), cr, cg,
                    cb);
    }
}

void MetaballField::SplatStretched(const MetaballDrop& d, int rowA, int rowB) {
    // An ellipse: drawn out by `stretch` along the motion and thinned across it, so a moving
    // drop keeps about its area.
    const FieldRect& box = painted_;
    const float reach = d.radius * def_.reach;
    if (reach <= 0) return;
    const float along = reach * d.stretch;
    const float across = reach / std::sqrt(d.stretch);
    const float ux = d.dirX, uy = d.dirY;
    const float ia = 1.0f / along, ib = 1.0f / across;
    const float hx = std::sqrt(along * ux * along * ux + across * uy * across * uy);
    const float hy = std::sqrt(along * uy * along * uy + across * ux * across * ux);
    const float cx = d.x - static_cast<float>(box.x), cy = d.y - static_cast<float>(box.y);
    const int ya = std::max(rowA, static_cast<int>(std::floor(cy - hy)));
    const int yb = std::min(rowB, static_cast<int>(std::ceil(cy + hy)));
    const int xa = std::max(0, static_cast<int>(std::floor(cx - hx)));
    const int xb = std::min(box.w - 1, static_cast<int>(std::ceil(cx + hx)));
    const float cr = d.color.r, cg = d.color.g, cb = d.color.b;
    // On a row the bump's p² + q² is a px² + b px + c, so the ellipse cuts it in one span; its
    // ends are widened by a cell and a half, since the bump is cut to zero outside anyway.
    const float ia2 = ia * ia, ib2 = ib * ib;
    const float a = ia2 * ux * ux + ib2 * uy * uy;
    const Sums sums{f_.data(), w_.data(), r_.data(), g_.data(), b_.data()};
    for (int y = ya; y <= yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f - cy;
        const float bq = 2.0f * ux * uy * py * (ia2 - ib2);
        const float c = (ia2 * uy * uy + ib2 * ux * ux) * py * py;
        const float root = std::sqrt(std::max(0.0f, bq * bq - 4.0f * a * (c - 1.0f)));
        const float middle = cx - 0.5f - bq / (2.0f * a), half = root / (2.0f * a) + 1.5f;
        const int xs = std::max(xa, static_cast<int>(middle - half) - 1);
        const int xe = std::min(xb, static_cast<int>(middle + half) + 1);
        const size_t row = static_cast<size_t>(y) * box.w;
        auto bump = [&](float px) {
            const float p = (px * ux + py * uy) * ia;
            const float q = (py * ux - px * uy) * ib;
            return std::max(0.0f, 1.0f - (p * p + q * q));
        };
        int x = xs;
#if defined(__SSE2__)
        const __m128 vUx = _mm_set1_ps(ux), vUy = _mm_set1_ps(uy), vPy = _mm_set1_ps(py);
        const __m128 vIa = _mm_set1_ps(ia), vIb = _mm_set1_ps(ib), vCx = _mm_set1_ps(cx);
        const __m128 vPyUy = _mm_mul_ps(vPy, vUy), vPyUx = _mm_mul_ps(vPy, vUx);
        const __m128 vOne = _mm_set1_ps(1.0f), vHalf = _mm_set1_ps(0.5f);
        const __m128 vZero = _mm_setzero_ps();
        const Colour4 colour(cr, cg, cb);
        for (x = xs / kBlock * kBlock; x <= xe && x + kBlock <= box.w; x += kBlock) {
            const __m128i column = _mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3));
            const __m128 px = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(column), vHalf), vCx);
            const __m128 p = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vUx), vPyUy), vIa);
            const __m128 q = _mm_mul_ps(_mm_sub_ps(vPyUx, _mm_mul_ps(px, vUy)), vIb);
            const __m128 k =
                _mm_max_ps(vZero, _mm_sub_ps(vOne, _mm_add_ps(_mm_mul_ps(p, p), _mm_mul_ps(q, q))));
            AddBump(sums, row + static_cast<size_t>(x), k, colour);
        }
        x = std::max(x, xs);
#endif
        for (; x <= xe; ++x)
            AddBump(sums, row + static_cast<size_t>(x), bump(static_cast<float>(x) + 0.5f - cx), cr,
                    cg, cb);
    }
}

const std::vector<uint32_t>& MetaballField::Paint() {
    pixels_.assign(static_cast<size_t>(imageWidth()) * imageHeight(), 0u);
    Paint(pixels_.data(), imageWidth());
    return pixels_;
}

void MetaballField::MeasureDepth() {
    const FieldRect& box = painted_;
    const float t = def_.threshold;
    // The top of the liquid in each column of the box (box.h where there is none).
    const size_t columns = static_cast<size_t>(box.w);
    tops_.assign(columns, static_cast<float>(box.h));
    for (int x = 0; x < box.w; ++x)
        for (int y = 0; y < box.h; ++y)
            if (f_[static_cast<size_t>(y) * box.w + x] >= t) {
                tops_[static_cast<size_t>(x)] = static_cast<float>(y);
                break;
            }
    // A falling stream joins the body from above; the surface beside it is the body's, so
    // each column takes the lowest top nearby, then the line is smoothed so the shading has
    // no steps.
    constexpr int kStream = 16, kSmooth = 6;
    surface_.assign(columns, 0.0f);
    for (int x = 0; x < box.w; ++x) {
        float lowest = -1;
        for (int dx = -kStream; dx <= kStream; ++dx) {
            const int nx = x + dx;
            if (nx < 0 || nx >= box.w || tops_[static_cast<size_t>(nx)] >= box.h) continue;
            lowest = std::max(lowest, tops_[static_cast<size_t>(nx)]);
        }
        surface_[static_cast<size_t>(x)] = lowest;
    }
    surfaceSmooth_.assign(columns, 1e30f);  // no liquid in the column: no shading
    for (int x = 0; x < box.w; ++x) {
        float sum = 0;
        int n = 0;
        for (int dx = -kSmooth; dx <= kSmooth; ++dx) {
            const int nx = x + dx;
            if (nx < 0 || nx >= box.w || surface_[static_cast<size_t>(nx)] < 0) continue;
            sum += surface_[static_cast<size_t>(nx)];
            ++n;
        }
        if (n > 0) surfaceSmooth_[static_cast<size_t>(x)] = sum / static_cast<float>(n);
    }
}

void MetaballField::MarkLiveTiles(int tilesX, int tilesY) {
    // A field pixel touches the quads on either side of it, in both directions: tile tx holds
    // the quads of field columns tx * kTile - 1 to tx * kTile + 15.
    const FieldRect& box = painted_;
    const float low = def_.threshold - kEdgeBand;
    live_.assign(static_cast<size_t>(tilesX) * tilesY, 0);
    for (int y = 0; y < box.h; ++y) {
        const float* f = f_.data() + static_cast<size_t>(y) * box.w;
        uint8_t* upper = live_.data() + static_cast<size_t>(y / kTile) * tilesX;
        uint8_t* lower =
            live_.data() + static_cast<size_t>(std::min((y + 1) / kTile, tilesY - 1)) * tilesX;
        for (int tx = 0; tx < tilesX; ++tx) {
            const int xa = std::max(tx * kTile - 1, 0), xb = std::min(tx * kTile + kTile, box.w);
            float most = -1e30f;
            for (int x = xa; x < xb; ++x) most = std::max(most, f[x]);
            if (most >= low) upper[tx] = lower[tx] = 1;
        }
    }
}

void MetaballField::InsideColours(size_t first, float row, float shadePerCell, uint32_t alpha,
                                  uint32_t* out) const {
    // depth > 0 ? 1 - min(depthShade, depth * shadePerCell) : 1, with depth the field pixels
    // below the surface; then the colour sums over their weight, where there is any.
    const size_t n = static_cast<size_t>(painted_.w);
    const float* surface = surfaceSmooth_.data();
    const float* w = w_.data() + first;
    const float* r = r_.data() + first;
    const float* g = g_.data() + first;
    const float* b = b_.data() + first;
    const float darkest = def_.depthShade;
    size_t x = 0;
#if defined(__SSE2__)
    const __m128 vRow = _mm_set1_ps(row), vPer = _mm_set1_ps(shadePerCell);
    const __m128 vDarkest = _mm_set1_ps(darkest), vOne = _mm_set1_ps(1.0f);
    const __m128 vZero = _mm_setzero_ps(), vByte = _mm_set1_ps(255.0f), vHalf = _mm_set1_ps(0.5f);
    const __m128i vAlpha = _mm_set1_epi32(static_cast<int>(alpha));
    auto byte = [&](__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, vByte), vHalf)); };
    for (; x + 4 <= n; x += 4) {
        const __m128 depth = _mm_sub_ps(vRow, _mm_loadu_ps(surface + x));
        const __m128 deep = _mm_cmpgt_ps(depth, vZero);
        const __m128 shade = _mm_or_ps(
            _mm_and_ps(deep, _mm_sub_ps(vOne, _mm_min_ps(vDarkest, _mm_mul_ps(depth, vPer)))),
            _mm_andnot_ps(deep, vOne));
        const __m128 sum = _mm_loadu_ps(w + x);
        const __m128 weight = _mm_and_ps(_mm_cmpgt_ps(sum, vZero), _mm_div_ps(shade, sum));
        const __m128i red = byte(_mm_mul_ps(_mm_loadu_ps(r + x), weight));
        const __m128i green = byte(_mm_mul_ps(_mm_loadu_ps(g + x), weight));
        const __m128i blue = byte(_mm_mul_ps(_mm_loadu_ps(b + x), weight));
        const __m128i packed = _mm_or_si128(_mm_or_si128(vAlpha, _mm_slli_epi32(red, 16)),
                                            _mm_or_si128(_mm_slli_epi32(green, 8), blue));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), packed);
    }
#endif
    for (; x < n; ++x) {
        const float depth = row - surface[x];
        const float shade = depth > 0 ? 1.0f - std::min(darkest, depth * shadePerCell) : 1.0f;
        const float weight = w[x] > 0 ? shade / w[x] : 0.0f;
        out[x] = alpha | (Pack(r[x] * weight, g[x] * weight, b[x] * weight, 0) & 0xFFFFFFu);
    }
}

void MetaballField::Paint(uint32_t* image, int pitch) {
    tiles_.clear();
    const FieldRect& box = painted_;
    if (box.empty() || !image) return;
    const int k = Upscale();
    const bool shaded = def_.depthShade > 0 && def_.depthRange > 0;
    if (shaded)
        MeasureDepth();
    else
        surfaceSmooth_.assign(static_cast<size_t>(box.w), 1e30f);
    // Darkening per field pixel of depth.
    const float shadePerCell =
        shaded ? def_.depthShade * static_cast<float>(k) / def_.depthRange : 0.0f;
    const int width = box.w * k, height = box.h * k;
    const float perImagePixel = 1.0f / static_cast<float>(k);

    // Image pixel o samples the field at u = (o + 0.5) / k - 0.5 (pixel centres, bilinear);
    // the quad between field pixels q and q + 1 holds the image pixels with u in [q, q + 1),
    // at `fraction` of the way from q.
    auto firstPixels = [k, perImagePixel](int count, std::vector<int>& first,
                                          std::vector<float>& fraction) {
        first.resize(static_cast<size_t>(count + 2));
        for (int q = -1; q <= count; ++q)
            first[static_cast<size_t>(q + 1)] =
                static_cast<int>(std::ceil((static_cast<float>(q) + 0.5f) * k - 0.5f));
        fraction.assign(static_cast<size_t>(count) * k, 0.0f);
        for (int q = 0; q < count; ++q)
            for (int o = std::max(first[static_cast<size_t>(q + 1)], 0);
                 o < std::min(first[static_cast<size_t>(q + 2)], count * k); ++o) {
                const float u = (static_cast<float>(o) + 0.5f) * perImagePixel - 0.5f;
                fraction[static_cast<size_t>(o)] =
                    std::clamp(u - static_cast<float>(q), 0.0f, 1.0f);
            }
    };
    firstPixels(box.w, firstX_, fractionX_);
    firstPixels(box.h, firstY_, fractionY_);

    // Tiles of kTile × kTile quads (quad q in tile (q + 1) / kTile). A stream and the cup's body
    // share one box, but most of it is empty: only tiles with a quad near the edge or inside are
    // cleared, painted and drawn.
    const float t = def_.threshold;
    const int tilesX = (box.w + kTile) / kTile, tilesY = (box.h + kTile) / kTile;
    MarkLiveTiles(tilesX, tilesY);
    // Cleared by any quad of the tile not wholly inside.
    opaque_.assign(live_.size(), def_.opacity >= 1 ? 1 : 0);
    auto tileSpan = [&](const std::vector<int>& first, int tile, int limit) {
        const int a = std::max(first[static_cast<size_t>(std::min(tile * kTile, limit + 1))], 0);
        const int b = std::min(first[static_cast<size_t>(std::min((tile + 1) * kTile, limit + 1))],
                               limit * k);
        return std::pair{a, b};
    };
    // The field's slope (per field pixel) and how much the edge faces up, at a field pixel.
    // The box's border pixels lie beyond every drop's reach, so an edge never touches them.
    const size_t row = static_cast<size_t>(box.w);
    auto slopeAt = [&](size_t cell, float& up) {
        const size_t x = cell % row, y = cell / row;
        if (x == 0 || y == 0 || x + 1 >= row || y + 1 >= static_cast<size_t>(box.h)) {
            up = 0;
            return 0.0f;
        }
        const float gx = 0.5f * (f_[cell + 1] - f_[cell - 1]);
        const float gy = 0.5f * (f_[cell + row] - f_[cell - row]);
        const float slope = std::sqrt(gx * gx + gy * gy);
        up = slope > 0 ? std::max(0.0f, gy / slope) : 0;  // the field grows downwards into it
        return slope;
    };

    const float opacity = std::clamp(def_.opacity, 0.0f, 1.0f);
    const uint32_t alpha = static_cast<uint32_t>(opacity * 255.0f + 0.5f) << 24;
    const float edge = std::max(def_.edgeWidth, 0.05f);
    const float low = t - kEdgeBand, high = t + kEdgeBand;
    // Bands of tile rows, so no two threads write the same tile's flags.
    const int bands = Bands(tilesY, 1);
    const int tilesPerBand = (tilesY + bands - 1) / bands;
    scratch_.resize(std::max(scratch_.size(), static_cast<size_t>(bands)));
    RunBands(bands, [&](int band) {
        std::vector<uint32_t>& colours = scratch_[static_cast<size_t>(band)].colours;
        std::vector<uint8_t>& kinds = scratch_[static_cast<size_t>(band)].kinds;
        colours.resize(row);
        kinds.resize(row + 1);
        const int qyEnd = std::min((band + 1) * tilesPerBand * kTile - 1, box.h);
        for (int qy = band * tilesPerBand * kTile - 1; qy < qyEnd; ++qy) {
            const int j0 = std::max(qy, 0), j1 = std::min(qy + 1, box.h - 1);
            const int oyA = std::max(firstY_[static_cast<size_t>(qy + 1)], 0);
            const int oyB = std::min(firstY_[static_cast<size_t>(qy + 2)], height);
            if (oyA >= oyB) continue;
            const size_t r0 = static_cast<size_t>(j0) * box.w, r1 = static_cast<size_t>(j1) * box.w;
            const float* f0 = f_.data() + r0;
            const float* f1 = f_.data() + r1;

            // Inside, pixels take the colour of the quad's lower right cell; the colour changes
            // over many cells, so this shows no steps. The depth shade is also taken there: it
            // changes slowly too.
            InsideColours(r1, static_cast<float>(j1), shadePerCell, alpha, colours.data());
            // What each quad is (quad qx at qx + 1): outside the tiles, empty, inside or on the
            // edge.
            auto kindOf = [&](int i) {
                const int xl = std::max(i - 1, 0), xr = std::min(i, box.w - 1);
                const float most = std::max(std::max(f0[xl], f0[xr]), std::max(f1[xl], f1[xr]));
                const float least = std::min(std::min(f0[xl], f0[xr]), std::min(f1[xl], f1[xr]));
                return most < low ? kEmpty : least > high ? kInside : kEdge;
            };
            kinds[0] = kindOf(0);
            int i = 1;
#if defined(__SSE2__)
            const __m128 vLow = _mm_set1_ps(low), vHigh = _mm_set1_ps(high);
            const __m128i vEdge = _mm_set1_epi32(kEdge);
            for (; i + 4 <= box.w; i += 4) {
                const __m128 a = _mm_loadu_ps(f0 + i - 1), b = _mm_loadu_ps(f0 + i);
                const __m128 c = _mm_loadu_ps(f1 + i - 1), d = _mm_loadu_ps(f1 + i);
                const __m128 most = _mm_max_ps(_mm_max_ps(a, b), _mm_max_ps(c, d));
                const __m128 least = _mm_min_ps(_mm_min_ps(a, b), _mm_min_ps(c, d));
                // All ones where true: edge, one less inside, two less empty.
                const __m128i empty = _mm_castps_si128(_mm_cmplt_ps(most, vLow));
                const __m128i inside =
                    _mm_andnot_si128(empty, _mm_castps_si128(_mm_cmpgt_ps(least, vHigh)));
                const __m128i kind =
                    _mm_add_epi32(vEdge, _mm_add_epi32(inside, _mm_add_epi32(empty, empty)));
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(kind, kind), kind);
                const int four = _mm_cvtsi128_si32(bytes);
                std::memcpy(kinds.data() + i, &four, 4);
            }
#endif
            for (; i <= box.w; ++i) kinds[static_cast<size_t>(i)] = kindOf(i);
            // Quads outside the tiles with liquid are left alone; a tile is opaque while every
            // quad of it is inside.
            const size_t tileRow = static_cast<size_t>((qy + 1) / kTile) * tilesX;
            for (int tx = 0; tx < tilesX; ++tx) {
                uint8_t* first = kinds.data() + tx * kTile;
                uint8_t* last = kinds.data() + std::min((tx + 1) * kTile, box.w + 1);
                if (!live_[tileRow + tx])
                    std::fill(first, last, static_cast<uint8_t>(kOutside));
                else if (std::any_of(first, last, [](uint8_t k) { return k != kInside; }))
                    opaque_[tileRow + tx] = 0;
            }

            uint32_t* top = image + static_cast<size_t>(oyA) * pitch;
            for (i = 0; i <= box.w;) {
                const uint8_t kind = kinds[static_cast<size_t>(i)];
                int end = i + 1;
                while (end <= box.w && kinds[static_cast<size_t>(end)] == kind) ++end;
                const int oxA = std::max(firstX_[static_cast<size_t>(i)], 0);
                const int oxB = std::min(firstX_[static_cast<size_t>(end)], width);
                const int runStart = i;
                i = end;
                if (kind == kOutside || oxA >= oxB) continue;
                const size_t span = static_cast<size_t>(oxB - oxA);
                if (kind == kEmpty) {
                    for (int oy = oyA; oy < oyB; ++oy)
                        std::fill_n(image + static_cast<size_t>(oy) * pitch + oxA, span, 0u);
                    continue;
                }
                if (kind == kInside) {
                    for (int q = runStart; q < end; ++q) {
                        const uint32_t px = colours[static_cast<size_t>(std::min(q, box.w - 1))];
                        const int a = std::max(firstX_[static_cast<size_t>(q)], 0);
                        const int b = std::min(firstX_[static_cast<size_t>(q + 1)], width);
                        for (int ox = a; ox < b; ++ox) top[ox] = px;
                    }
                    for (int oy = oyA + 1; oy < oyB; ++oy)
                        std::copy_n(top + oxA, span, image + static_cast<size_t>(oy) * pitch + oxA);
                    continue;
                }
                // Along the edge: cut the interpolated field at every image pixel.
                for (int q = runStart; q < end; ++q) {
                    const int qx = q - 1;
                    const size_t a = r0 + std::max(qx, 0), b = r0 + std::min(qx + 1, box.w - 1);
                    const size_t c = r1 + std::max(qx, 0), d = r1 + std::min(qx + 1, box.w - 1);
                    const float fa = f_[a], fb = f_[b], fc = f_[c], fd = f_[d];
                    const int qxA = std::max(firstX_[static_cast<size_t>(q)], 0);
                    const int qxB = std::min(firstX_[static_cast<size_t>(q + 1)], width);
                    const uint32_t px = colours[d - r1];
                    const float depth =
                        shaded ? static_cast<float>(j1) - surfaceSmooth_[d - r1] : 0.0f;
                    const float shade =
                        depth > 0 ? 1.0f - std::min(def_.depthShade, depth * shadePerCell) : 1.0f;
                    float ua, ub, uc, ud;
                    const float sa = slopeAt(a, ua), sb = slopeAt(b, ub), sc = slopeAt(c, uc),
                                sd = slopeAt(d, ud);
                    // The field and slope between the corners lie within theirs, so a quad
                    // wholly past the antialias outside, or past the surface line inside, comes
                    // out as one value at every pixel: it is filled whole.
                    const float most = std::max(std::max(fa, fb), std::max(fc, fd));
                    const float least = std::min(std::min(fa, fb), std::min(fc, fd));
                    const float steepest = std::max(
                        std::max(std::max(sa, sb), std::max(sc, sd)) * perImagePixel, 1e-5f);
                    constexpr float kRounding = 0.01f;  // image pixels
                    const bool clear = (most - t) / steepest <= -0.5f * edge - kRounding;
                    const bool solid =
                        least > t && w_[d] > 0 &&
                        (least - t) / steepest >= std::max(def_.rimWidth, 0.5f * edge) + kRounding;
                    if (clear || solid) {
                        for (int oy = oyA; oy < oyB; ++oy)
                            std::fill(image + static_cast<size_t>(oy) * pitch + qxA,
                                      image + static_cast<size_t>(oy) * pitch + qxB,
                                      solid ? px : 0u);
                        continue;
                    }
                    for (int oy = oyA; oy < oyB; ++oy) {
                        const float fy = qy < 0 ? 0 : fractionY_[static_cast<size_t>(oy)];
                        uint32_t* out = image + static_cast<size_t>(oy) * pitch;
                        for (int ox = qxA; ox < qxB; ++ox) {
                            const float fx = qx < 0 ? 0 : fractionX_[static_cast<size_t>(ox)];
                            const float wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy),
                                        wc = (1 - fx) * fy, wd = fx * fy;
                            const float f = wa * fa + wb * fb + wc * fc + wd * fd;
                            const float slope =
                                (wa * sa + wb * sb + wc * sc + wd * sd) * perImagePixel;
                            const float inside = (f - t) / std::max(slope, 1e-5f);  // image pixels
                            const float alpha = std::clamp(inside / edge + 0.5f, 0.0f, 1.0f);
                            out[ox] = 0;
                            if (alpha <= 0) continue;
                            if (alpha >= 1 && inside >= def_.rimWidth && w_[d] > 0) {
                                out[ox] = px;
                                continue;
                            }
                            const float weight = wa * w_[a] + wb * w_[b] + wc * w_[c] + wd * w_[d];
                            if (weight <= 0) continue;
                            const float iw = shade / weight;
                            float red = (wa * r_[a] + wb * r_[b] + wc * r_[c] + wd * r_[d]) * iw;
                            float green = (wa * g_[a] + wb * g_[b] + wc * g_[c] + wd * g_[d]) * iw;
                            float blue = (wa * b_[a] + wb * b_[b] + wc * b_[c] + wd * b_[d]) * iw;
                            if (def_.rimWidth > 0 && inside < def_.rimWidth) {
                                const float up = wa * ua + wb * ub + wc * uc + wd * ud;
                                const float light = def_.rimLight * up * up *
                                                    (1.0f - std::max(0.0f, inside) / def_.rimWidth);
                                red += (1 - red) * light;
                                green += (1 - green) * light;
                                blue += (1 - blue) * light;
                            }
                            out[ox] = Pack(red, green, blue, alpha * opacity);
                        }
                    }
                }
            }
        }
    });

    for (int ty = 0; ty < tilesY; ++ty) {
        const auto [ya, yb] = tileSpan(firstY_, ty, box.h);
        for (int tx = 0; tx < tilesX; ++tx) {
            if (!live_[static_cast<size_t>(ty) * tilesX + tx]) continue;
            const auto [xa, xb] = tileSpan(firstX_, tx, box.w);
            if (xa >= xb || ya >= yb) continue;
            const bool opaque = opaque_[static_cast<size_t>(ty) * tilesX + tx] != 0;
            if (!tiles_.empty() && tiles_.back().y == ya &&
                tiles_.back().x + tiles_.back().w == xa && tiles_.back().opaque == opaque)
                tiles_.back().w += xb - xa;
            else
                tiles_.push_back({{xa, ya, xb - xa, yb - ya}, opaque});
        }
    }
}
