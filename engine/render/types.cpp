/*
 * Turns float colours into 8-bit channels, as an SDL_Color or a packed pixel; both round through
 * Channel, so the same colour comes out equal either way.
 */
#include "engine/render/types.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
uint8_t Channel(float v) {
    // Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // SDL_PIXELFORMAT_RGBA32 names the byte order in memory, whatever the machine's endianness.
    uint32_t out;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&out);
    bytes[0] = r;
    bytes[1] = g;
    bytes[2] = b;
    bytes[3] = a;
    return out;
}

uint32_t PackRgba(Color c) {
    return PackRgba(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

}  // namespace engine::render
