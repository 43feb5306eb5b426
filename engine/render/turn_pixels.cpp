#include "engine/render/turn_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

namespace {

constexpr int64_t kOne = 65536;  // 16.16 fixed point

// a + (b - a) * t / 256 on two 8-bit channels packed at bits 0 and 16.
inline uint32_t Mix2(uint32_t a, uint32_t b, uint32_t t) {
    return ((a * (256 - t) + b * t) >> 8) & 0x00FF00FF;
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t t) {
    return Mix2(a & 0x00FF00FF, b & 0x00FF00FF, t) |
           (Mix2((a >> 8) & 0x00FF00FF, (b >> 8) & 0x00FF00FF, t) << 8);
}

inline uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fu, uint32_t fv) {
    return Mix(Mix(a, b, fu), Mix(c, d, fu), fv);
}

// Bilinear of the texels at p, p + 1 and the two below, to the bit.
inline uint32_t BilinearAt(const uint32_t* p, int pitch, uint32_t fu, uint32_t fv) {
#if defined(__SSE2__)
    // Each pair of neighbours loaded at once, a channel a 16-bit lane: no sum passes 255 * 256.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    const __m128i across = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fu)),
                                              _mm_set1_epi16(static_cast<short>(fu)));
    const __m128i t = _mm_mullo_epi16(top, across), b = _mm_mullo_epi16(bottom, across);
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
    const __m128i down = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fv)),
                                            _mm_set1_epi16(static_cast<short>(fv)));
    const __m128i m = _mm_mullo_epi16(rows, down);
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(m, _mm_unpackhi_epi64(m, zero)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return Bilinear(p[0], p[1], p[pitch], p[pitch + 1], fu, fv);
#endif
}

int64_t CeilDiv(int64_t p, int64_t q) {  // q > 0
    return p >= 0 ? (p + q - 1) / q : -((-p) / q);
}

// The steps [first, last) of 0..n at which lo <= start + i * step < hi.
void StepsWithin(int64_t start, int64_t step, int64_t lo, int64_t hi, int n, int& first,
                 int& last) {
    int64_t a = 0, b = n;
    if (step > 0) {
        a = CeilDiv(lo - start, step);
        b = CeilDiv(hi - start, step);
    } else if (step < 0) {
        a = CeilDiv(start - hi + 1, -step);
        b = CeilDiv(start - lo + 1, -step);
    } else if (start < lo || start >= hi) {
        b = 0;
    }
    first = static_cast<int>(std::clamp<int64_t>(a, 0, n));
    last = std::max(first, static_cast<int>(std::clamp<int64_t>(b, 0, n)));
}

}  // namespace

TurnedBox TurnedBounds(int w, int h, double clockwiseDeg, double cx, double cy) {
    const double rad = clockwiseDeg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [px, py] :
         {std::pair{0.0, 0.0}, {double(w), 0.0}, {0.0, double(h)}, {double(w), double(h)}}) {
        const double x = cx + (px - cx) * cs - (py - cy) * sn;
        const double y = cy + (px - cx) * sn + (py - cy) * cs;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    TurnedBox box;
    box.dx = static_cast<int>(std::floor(x0)) - 2;
    box.dy = static_cast<int>(std::floor(y0)) - 2;
    box.width = static_cast<int>(std::ceil(x1)) + 2 - box.dx;
    box.height = static_cast<int>(std::ceil(y1)) + 2 - box.dy;
    return box;
}

void TurnPixels(const PixelsView& src, double clockwiseDeg, double cx, double cy, bool flipX,
                bool flipY, const TurnedBox& box, uint32_t* out, int outPitch, double scaleX,
                double scaleY) {
    const int w = src.width, h = src.height, n = box.width;
    const double drawnW = w / scaleX, drawnH = h / scaleY;
    const double rad = clockwiseDeg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    // Along a row of the output the source point moves by (cos, -sin), mirrored as the image is.
    const double su = (flipX ? -cs : cs) * scaleX, sv = (flipY ? sn : -sn) * scaleY;
    const auto du = static_cast<int64_t>(std::llround(su * kOne));
    const auto dv = static_cast<int64_t>(std::llround(sv * kOne));
    auto at = [&](int x, int y) -> uint32_t {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0u : src.pixels[y * src.pitch + x];
    };
    for (int oy = 0; oy < box.height; ++oy) {
        uint32_t* row = out + static_cast<ptrdiff_t>(oy) * outPitch;
        // The first pixel's centre, back in the unturned rectangle, then in the image.
        const double px = box.dx + 0.5 - cx, py = box.dy + oy + 0.5 - cy;
        double x = cx + px * cs + py * sn, y = cy - px * sn + py * cs;
        if (flipX) x = drawnW - x;
        if (flipY) y = drawnH - y;
        x *= scaleX;
        y *= scaleY;
        // Texel centres sit at +0.5.
        const auto u0 = static_cast<int64_t>(std::llround((x - 0.5) * kOne));
        const auto v0 = static_cast<int64_t>(std::llround((y - 0.5) * kOne));

        // The row in three runs, found from the line it samples rather than pixel by pixel:
        // clear where no texel is touched, the image's rim (texels partly outside), and the
        // inside, where all four texels are read without a test.
        int uFirst, uLast, vFirst, vLast;
        StepsWithin(u0, du, -kOne, w * kOne, n, uFirst, uLast);
        StepsWithin(v0, dv, -kOne, h * kOne, n, vFirst, vLast);
        const int touchFirst = std::max(uFirst, vFirst);
        const int touchLast = std::max(touchFirst, std::min(uLast, vLast));
        StepsWithin(u0, du, 0, (w - 1) * kOne, n, uFirst, uLast);
        StepsWithin(v0, dv, 0, (h - 1) * kOne, n, vFirst, vLast);
        int inFirst = std::max({uFirst, vFirst, touchFirst});
        int inLast = std::min({uLast, vLast, touchLast});
        if (inLast <= inFirst) inFirst = inLast = touchLast;

        std::fill(row, row + touchFirst, 0u);
        std::fill(row + touchLast, row + n, 0u);
        auto rim = [&](int from, int to) {
            for (int ox = from; ox < to; ++ox) {
                const int64_t u = u0 + ox * du, v = v0 + ox * dv;
                const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
                row[ox] = Bilinear(at(iu, iv), at(iu + 1, iv), at(iu, iv + 1), at(iu + 1, iv + 1),
                                   static_cast<uint32_t>((u >> 8) & 0xFF),
                                   static_cast<uint32_t>((v >> 8) & 0xFF));
            }
        };
        rim(touchFirst, inFirst);
        int64_t u = u0 + inFirst * du, v = v0 + inFirst * dv;
        const int pitch = src.pitch;
        for (int ox = inFirst; ox < inLast; ++ox, u += du, v += dv) {
            const uint32_t* p = src.pixels + static_cast<ptrdiff_t>(v >> 16) * pitch + (u >> 16);
            // Inside a patch of one colour (a clear or a solid part) the mix is that colour.
            const uint32_t a = p[0];
            if (((a ^ p[1]) | (a ^ p[pitch]) | (a ^ p[pitch + 1])) == 0) {
                row[ox] = a;
                continue;
            }
            row[ox] = BilinearAt(p, pitch, static_cast<uint32_t>((u >> 8) & 0xFF),
                                 static_cast<uint32_t>((v >> 8) & 0xFF));
        }
        rim(inLast, touchLast);
    }
}

}  // namespace engine::render
