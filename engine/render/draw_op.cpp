#include "engine/render/draw_op.h"

#include <cstring>

namespace engine::render {

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameClip(const DrawOp& a, const DrawOp& b) {
    return a.hasClip == b.hasClip && (!a.hasClip || SameBits(a.clip, b.clip));
}

}  // namespace

bool DrawOp::SameAs(const DrawOp& o) const {
    if (kind != o.kind || blend != o.blend || !SameBits(color, o.color) || !SameClip(*this, o))
        return false;
    if ((texture == nullptr) != (o.texture == nullptr) || serial != o.serial) return false;
    switch (kind) {
        case Kind::Fill:
            return SameBits(dst, o.dst);
        case Kind::Copy:
            return SameBits(dst, o.dst) && hasSrc == o.hasSrc &&
                   (!hasSrc || SameBits(src, o.src)) && angle == o.angle &&
                   SameBits(centre, o.centre) && flip == o.flip;
        case Kind::Geometry:
            return vertices.size() == o.vertices.size() &&
                   (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                                    vertices.size() * sizeof(SDL_Vertex)) == 0);
    }
    return false;
}

bool DrawOp::Reusable() const {
    if (kind == Kind::Copy && !texture) return false;
    return !texture || (held && texture->sdl() && texture->fixedPixels());
}

bool DrawOp::CoversFrame(int width, int height) const {
    if (kind != Kind::Copy || blend != SDL_BLENDMODE_NONE || hasClip || angle != 0 ||
        flip != SDL_FLIP_NONE || !texture || !opaque || color.a != 255)
        return false;
    // The software renderer places copies at whole pixels, cutting toward zero.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    return x <= 0 && y <= 0 && x + static_cast<int>(dst.w) >= width &&
           y + static_cast<int>(dst.h) >= height;
}

}  // namespace engine::render
