#include "engine/render/turned_groups.h"

#include <algorithm>
#include <cmath>

#include "engine/render/kept_copies.h"
#include "engine/render/rotation_cache.h"

namespace engine::render {

namespace {

int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// `top` (tinted by `tint`) laid over `below`, both unpremultiplied ARGB, as blending one and
// then the other onto a picture gives.
uint32_t Over(uint32_t below, uint32_t top, SDL_Color tint) {
    const int a = (Channel(top, 24) * tint.a + 127) / 255;
    if (a == 0) return below;
    const int mod[3] = {tint.b, tint.g, tint.r};
    const int belowA = Channel(below, 24);
    // What of the layers below still shows through this one, out of 255 * 255.
    const int through = belowA * (255 - a);
    const int outA255 = a * 255 + through;  // alpha out of 255 * 255
    uint32_t out = static_cast<uint32_t>((outA255 + 127) / 255) << 24;
    for (int c = 0; c < 3; ++c) {
        const int s = (Channel(top, c * 8) * mod[c] + 127) / 255;
        const int d = Channel(below, c * 8);
        const int v = (s * a * 255 + d * through + outA255 / 2) / outA255;
        out |= static_cast<uint32_t>(std::min(v, 255)) << (c * 8);
    }
    return out;
}

}  // namespace

bool TurnedGroups::Joins(const DrawOp& op) {
    const Texture* t = op.texture.get();
    return op.kind == DrawOp::Kind::Copy && op.held && t && t->fixedPixels() && t->sdl() &&
           !op.hasSrc && op.angle != 0 && op.flip == SDL_FLIP_NONE &&
           (op.blend == SDL_BLENDMODE_BLEND || (op.blend == SDL_BLENDMODE_NONE && op.opaque)) &&
           static_cast<int>(op.dst.w) == t->width() && static_cast<int>(op.dst.h) == t->height();
}

bool TurnedGroups::Together(const DrawOp& first, const DrawOp& next) {
    return next.angle == first.angle && next.hasClip == first.hasClip &&
           (!first.hasClip || SDL_RectEquals(&first.clip, &next.clip));
}

bool TurnedGroups::Compose(const std::vector<DrawOp>& run, DrawOp& out) {
    if (run.size() < 2) return false;
    const DrawOp& first = run.front();
    // Each layer's place, turned back about the first's centre: the layers' places in the
    // upright image, which stay the same through a sway. They are laid at whole pixels: a
    // layer may land up to half a pixel from where turning it on its own puts it (which cuts
    // its place to whole pixels on screen, a jitter of up to one as it turns).
    const double rad = first.angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    auto pivotOf = [](const DrawOp& op) {
        return SDL_FPoint{op.dst.x + op.centre.x, op.dst.y + op.centre.y};
    };
    const SDL_FPoint p0 = pivotOf(first);
    std::vector<Layer> layers;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const DrawOp& op : run) {
        const SDL_FPoint p = pivotOf(op);
        const double dx = p.x - p0.x, dy = p.y - p0.y;
        const double ux = dx * cs + dy * sn, uy = -dx * sn + dy * cs;
        Layer l{&op, static_cast<int>(std::lround(first.centre.x + ux - op.centre.x)),
                static_cast<int>(std::lround(first.centre.y + uy - op.centre.y))};
        x0 = std::min(x0, l.x), y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x + op.texture->width()), y1 = std::max(y1, l.y + op.texture->height());
        layers.push_back(l);
    }
    // Layers apart (two pieces at one angle) would turn more clear pixels as one than apart.
    int64_t area = 0;
    for (const DrawOp& op : run) area += int64_t{op.texture->width()} * op.texture->height();
    if (int64_t{x1 - x0} * (y1 - y0) > area) return false;
    Key key;
    for (Layer& l : layers) {
        l.x -= x0, l.y -= y0;
        const SDL_Color c = l.op->color;
        key.insert(key.end(), {static_cast<int64_t>(l.op->serial), l.x, l.y,
                               (int64_t{c.r} << 24) | (c.g << 16) | (c.b << 8) | c.a});
    }
    auto [it, fresh] = entries_.try_emplace(std::move(key));
    Entry& e = it->second;
    if (fresh) e.firstSeen = frame_;
    e.lastUse = frame_;
    const int w = x1 - x0, h = y1 - y0;
    if (!e.image && e.firstSeen < frame_ && bytes_ + size_t(w) * h * 4 <= kByteBudget) {
        e.image = Make(layers, w, h);
        bytes_ += KeptBytes(e.image);
    }
    if (!e.image) return false;

    out = DrawOp{};
    out.kind = DrawOp::Kind::Copy;
    out.texture = e.image;
    out.serial = e.image->serial();
    out.blend = SDL_BLENDMODE_BLEND;
    out.dst = {static_cast<float>(static_cast<int>(first.dst.x) + x0),
               static_cast<float>(static_cast<int>(first.dst.y) + y0), static_cast<float>(w),
               static_cast<float>(h)};
    out.angle = first.angle;
    out.centre = {first.centre.x - x0, first.centre.y - y0};
    out.clip = first.clip;
    out.hasClip = first.hasClip;
    return true;
}

TextureHandle TurnedGroups::Make(const std::vector<Layer>& layers, int w, int h) {
    std::vector<uint32_t> image(static_cast<size_t>(w) * h, 0);
    for (const Layer& l : layers) {
        const Texture& tex = *l.op->texture;
        const std::vector<uint32_t>* px = rotations_.ReadPixels(tex);
        if (!px) return nullptr;
        for (int y = 0; y < tex.height(); ++y) {
            const uint32_t* src = px->data() + static_cast<size_t>(y) * tex.width();
            uint32_t* dst = image.data() + static_cast<size_t>(l.y + y) * w + l.x;
            for (int x = 0; x < tex.width(); ++x)
                if (src[x] >> 24) dst[x] = Over(dst[x], src[x], l.op->color);
        }
    }
    TexturePtr t(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t || SDL_UpdateTexture(t.get(), nullptr, image.data(), w * 4) != 0) return nullptr;
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    ++made_;
    return std::make_shared<const Texture>(renderer_, std::move(t), w, h, false, false, true);
}

void TurnedGroups::EndFrame() {
    ++frame_;
    DropStaleCopies(entries_, frame_, kIdleFrames, 1, bytes_, kByteBudget);
}

}  // namespace engine::render
