/*
 * Compares TurnPixels, bit for bit, with a slow reference on 3000 random images. TurnedBounds
 * gives the box that both fill; PlainTurn maps each pixel of it back into the image in 16.16 fixed
 * point and blends four texels with Lerp. Because the match is exact, a change to rounding or
 * blending order on one side must be made on the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/turn_pixels.h"

using engine::render::PixelsView;
using engine::render::TurnedBounds;
using engine::render::TurnPixels;

namespace {

// Blends the four 8-bit channels separately, with t in 256ths from 0 to 255. Zero gives a exactly;
// the result is cut down, not rounded, so 0 and 255 at t = 128 give 127.
uint32_t Lerp(uint32_t a, uint32_t b, uint32_t t) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const uint32_t x = (a >> s) & 0xFF, y = (b >> s) & 0xFF;
        out |= ((x * (256 - t) + y * t) >> 8) << s;
    }
    return out;
}

// Every drawn pixel sampled on its own, each of its four texels looked up with clear outside.
std::vector<uint32_t> PlainTurn(const std::vector<uint32_t>& img, int w, int h, double deg,
                                double cx, double cy, bool fx, bool fy, double kx, double ky,
                                const engine::render::TurnedBox& box) {
    const double rad = deg * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    // Source step for one pixel to the right, in 65536ths of a texel. Mirroring an axis reverses
    // its step, to match the reflected start of the row below.
    const int64_t du = std::llround((fx ? -cs : cs) * kx * 65536);
    const int64_t dv = std::llround((fy ? sn : -sn) * ky * 65536);
    auto texel = [&](int64_t x, int64_t y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0u : img[static_cast<size_t>(y * w + x)];
    };
    std::vector<uint32_t> out(static_cast<size_t>(box.width) * box.height);
    for (int oy = 0; oy < box.height; ++oy) {
        const double px = box.dx + 0.5 - cx, py = box.dy + oy + 0.5 - cy;
        // Turns the pixel's centre back by the angle about (cx, cy), which gives its place in the
        // unturned, stretched image.
        double x = cx + px * cs + py * sn, y = cy - px * sn + py * cs;
        // Mirrors while still in stretched units, where the image is w / kx wide; scaling to
        // texels comes after.
        if (fx) x = w / kx - x;
        if (fy) y = h / ky - y;
        // Half a texel comes off so that whole numbers fall on texel centres: unturned and
        // unstretched, the pixel centre at 0.5 maps to texel 0 with no blending.
        const int64_t u0 = std::llround((x * kx - 0.5) * 65536);
        const int64_t v0 = std::llround((y * ky - 0.5) * 65536);
        for (int ox = 0; ox < box.width; ++ox) {
            const int64_t u = u0 + ox * du, v = v0 + ox * dv;
            // The shift rounds down below zero as well: u = -32768 gives texel -1 and fu = 128, an
            // even blend of clear and texel 0 at the left edge.
            const int64_t iu = u >> 16, iv = v >> 16;
            const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF);
            const auto fv = static_cast<uint32_t>((v >> 8) & 0xFF);
            out[static_cast<size_t>(oy) * box.width + ox] =
                Lerp(Lerp(texel(iu, iv), texel(iu + 1, iv), fu),
                     Lerp(texel(iu, iv + 1), texel(iu + 1, iv + 1), fu), fv);
        }
    }
    return out;
}

}  // namespace

// The turn skips the lookups' tests inside the image and the clear parts of each row; at any
// angle, stretch, mirroring, centre and size (down to one pixel) it must give what looking up
// every pixel on its own gives, and leave the row's padding alone.
TEST(TurnPixels, GivesWhatSamplingEachPixelOnItsOwnGives) {
    std::mt19937 random(11);
    int differing = 0;
    for (int round = 0; round < 3000; ++round) {
        const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 40);
        std::vector<uint32_t> img(static_cast<size_t>(w) * h);
        // Clear, one solid colour and noise: the patches of one colour take a short way.
        for (uint32_t& p : img)
            p = random() % 3 == 0 ? 0u
                : random() % 2    ? 0x80FF4000u
                                  : static_cast<uint32_t>(random());
        // About a third of the rounds use exact quarter turns from 0 to 360 degrees, the rest
        // hundredths of a degree from -360 up to 359.99.
        const double deg = random() % 3 == 0 ? 90.0 * static_cast<int>(random() % 5)
                                             : static_cast<int>(random() % 72000) / 100.0 - 360;
        const double kx = 0.5 + static_cast<int>(random() % 1500) / 1000.0;
        const double ky = random() % 2 ? kx : 0.5 + static_cast<int>(random() % 1500) / 1000.0;
        const int dw = std::max(1, static_cast<int>(w / kx)),
                  dh = std::max(1, static_cast<int>(h / ky));
        const double cx = static_cast<int>(random() % (dw * 4 + 1)) / 4.0;
        const double cy = static_cast<int>(random() % (dh * 4 + 1)) / 4.0;
        const bool fx = random() % 2, fy = random() % 2;
        const auto box = TurnedBounds(dw, dh, deg, cx, cy);
        // Cutting the drawn size to whole pixels changes the stretch, so it is worked out again: w
        // = 7 at 1.5 gives dw = 4 and sx = 1.75.
        const double sx = static_cast<double>(w) / dw, sy = static_cast<double>(h) / dh;
        // Three spare columns per row keep their fill value unless the turn writes past the box.
        const int pitch = box.width + 3;
        std::vector<uint32_t> out(static_cast<size_t>(pitch) * box.height, 0xDEADBEEF);
        TurnPixels({img.data(), w, h, w}, deg, cx, cy, fx, fy, box, out.data(), pitch, sx, sy);
        const std::vector<uint32_t> want = PlainTurn(img, w, h, deg, cx, cy, fx, fy, sx, sy, box);
        bool same = true;
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x)
                same = same && out[static_cast<size_t>(y) * pitch + x] ==
                                   want[static_cast<size_t>(y) * box.width + x];
            for (int x = box.width; x < pitch; ++x)
                same = same && out[static_cast<size_t>(y) * pitch + x] == 0xDEADBEEF;
        }
        if (!same && ++differing <= 3)
            ADD_FAILURE() << w << "x" << h << " turned " << deg << " stretched " << sx << "x" << sy
                          << " about " << cx << "," << cy << (fx ? " mirrored" : "")
                          << (fy ? " flipped" : "");
    }
    EXPECT_EQ(differing, 0);
}
