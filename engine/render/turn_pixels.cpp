#include "engine/render/turn_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

namespace {

// a + (b - a) * t / 256 on two 8-bit channels packed at bits 0 and 16.
inline uint32_t Mix2(uint32_t a, uint32_t b, uint32_t t) {
    return ((a * (256 - t) + b * t) >> 8) & 0x00FF00FF;
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t t) {
    return Mix2(a & 0x00FF00FF, b & 0x00FF00FF, t) |
           (Mix2((a >> 8) & 0x00FF00FF, (b >> 8) & 0x00FF00FF, t) << 8);
}

// Mix(Mix(a, b, fu), Mix(c, d, fu), fv), to the bit.
inline uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fu, uint32_t fv) {
#if defined(__SSE2__)
    // Both rows side by side, a channel a 16-bit lane: no sum passes 255 * 256.
    const __m128i zero = _mm_setzero_si128();
    const __m128i left =
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c), static_cast<int>(a)), zero);
    const __m128i right =
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(d), static_cast<int>(b)), zero);
    const __m128i rows = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - fu))),
                      _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(fu)))),
        8);
    const __m128i below = _mm_unpackhi_epi64(rows, zero);
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(rows, _mm_set1_epi16(static_cast<short>(256 - fv))),
                      _mm_mullo_epi16(below, _mm_set1_epi16(static_cast<short>(fv)))),
        8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return Mix(Mix(a, b, fu), Mix(c, d, fu), fv);
#endif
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
    const int w = src.width, h = src.height;
    const double drawnW = w / scaleX, drawnH = h / scaleY;
    const double rad = clockwiseDeg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    // Along a row of the output the source point moves by (cos, -sin), mirrored as the image is.
    const double su = (flipX ? -cs : cs) * scaleX, sv = (flipY ? sn : -sn) * scaleY;
    constexpr double kOne = 65536.0;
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
        // Texel centres sit at +0.5; 16.16 fixed point from here on.
        int64_t u = static_cast<int64_t>(std::llround((x - 0.5) * kOne));
        int64_t v = static_cast<int64_t>(std::llround((y - 0.5) * kOne));
        for (int ox = 0; ox < box.width; ++ox, u += du, v += dv) {
            const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
            if (iu < -1 || iv < -1 || iu >= w || iv >= h) {
                row[ox] = 0;
                continue;
            }
            const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF);
            const auto fv = static_cast<uint32_t>((v >> 8) & 0xFF);
            uint32_t a, b, c, d;
            if (iu >= 0 && iv >= 0 && iu + 1 < w && iv + 1 < h) {
                const uint32_t* p = src.pixels + iv * src.pitch + iu;
                a = p[0], b = p[1], c = p[src.pitch], d = p[src.pitch + 1];
                // Inside a patch of one colour (a clear or a solid part) the mix is that colour.
                if (a == b && a == c && a == d) {
                    row[ox] = a;
                    continue;
                }
            } else {
                a = at(iu, iv), b = at(iu + 1, iv), c = at(iu, iv + 1), d = at(iu + 1, iv + 1);
            }
            row[ox] = Bilinear(a, b, c, d, fu, fv);
        }
    }
}

}  // namespace engine::render
