/*
 * Opens fonts per size and weight and turns texts into white textures, keeping both for reuse.
 * Layout settles on a size by trying Measure, then takes the image from Get or borrows a scaled
 * raster found by Nearby; Get and Measure draw their fonts from FontCache. Staleness and the test
 * for a resting size both count in frame_, so EndFrame must run exactly once a frame.
 */
#include "engine/render/fonts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::render {

namespace {
constexpr int kMaxFontPx = 512;
constexpr long kStaleFrames = 300;  // a text unused this long is dropped
constexpr long kSweepEvery = 60;    // frames

bool HasNewline(const std::string& s) {
    return s.find('\n') != std::string::npos;
}

int TtfAlign(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case HAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}
}  // namespace

FontCache::FontCache(Log& log) : log_(log) {}
FontCache::~FontCache() = default;

// Opened fonts stay in the map as long as the cache lives, so the returned pointer does too. A
// failed open is not stored: each later call tries again, but the warning comes once per weight.
TTF_Font* FontCache::Get(int sizePx, bool bold) {
    sizePx = std::clamp(sizePx, 1, kMaxFontPx);
    auto key = std::make_pair(sizePx, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const char* path = bold ? BoldPath() : RegularPath();
    FontPtr font(TTF_OpenFont(path, sizePx));
    if (!font && !warned_[bold]) {
        warned_[bold] = true;
        log_.Warning(std::string("render: font ") + path + " not opened (" + TTF_GetError() +
                     "); texts in it draw nothing. Install fonts-dejavu-core.");
    }
    // Taken before the move below, which leaves font null.
    TTF_Font* raw = font.get();
    if (font) fonts_.emplace(key, std::move(font));
    return raw;
}

TextCache::TextCache(SdlRendererSource renderer, FontCache& fonts)
    : renderer_(std::move(renderer)), fonts_(fonts) {}
TextCache::~TextCache() = default;

TextImage TextCache::Get(const std::string& text, int sizePx, bool bold, int wrapWidthPx,
                         HAlign lineAlign) {
    sizePx = std::clamp(sizePx, 1, kMaxFontPx);
    if (text.empty()) return {nullptr, sizePx};
    const bool multiLine = wrapWidthPx > 0 || HasNewline(text);
    // Alignment changes nothing in a single line, so it is stored as 0 and all alignments share
    // one raster.
    Key key{text, sizePx, bold, std::max(wrapWidthPx, 0),
            multiLine ? static_cast<int>(lineAlign) : 0};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return {it->second.texture, sizePx};
    }
    TTF_Font* font = fonts_.Get(sizePx, bold);
    if (!font) return {nullptr, sizePx};

    // White, so the colour (and its tweens) is a cheap colour-mod at draw time.
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    // The plain call does not break lines, so a text with newlines takes the wrapped one too;
    // there a width of 0 breaks only at the newlines.
    if (multiLine) {
        // Alignment is state of the font, which other texts of this size share, so it is set
        // before each wrapped render.
        TTF_SetFontWrappedAlign(font, TtfAlign(lineAlign));
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(
            font, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidthPx, 0))));
    } else {
        surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), white));
    }
    if (!surface) return {nullptr, sizePx};
    SDL_Renderer* renderer = renderer_();
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!tex) return {nullptr, sizePx};
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    auto handle = std::make_shared<const Texture>(renderer, std::move(tex), surface->w, surface->h,
                                                  false, false, true);
    // Only successes are stored; a failed render is tried again at the next request.
    entries_[key] = {handle, frame_};
    ++made_;
    return {handle, sizePx};
}

Vec2 TextCache::Measure(const std::string& text, int sizePx, bool bold, int wrapWidthPx) {
    sizePx = std::clamp(sizePx, 1, kMaxFontPx);
    if (text.empty()) return {0, 0};
    if (wrapWidthPx > 0) {
        // Wrapping is SDL_ttf's own; the honest measure is its rendering (cached for the draw).
        TextImage img = Get(text, sizePx, bold, wrapWidthPx);
        if (!img.texture) return {0, 0};
        return {static_cast<float>(img.texture->width()),
                static_cast<float>(img.texture->height())};
    }
    TTF_Font* font = fonts_.Get(sizePx, bold);
    if (!font) return {0, 0};
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        // A trailing newline adds an empty last line, so "a\n" counts as two lines.
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const int height = lines == 1 ? TTF_FontHeight(font)
                                  : TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

TextImage TextCache::Layout(const std::string& text, float boxW, float boxH,
                            const TextStyle& style) {
    // At least 1, because 0 would mean no wrapping.
    const int wrap = style.wrap ? std::max(1, static_cast<int>(boxW)) : 0;
    int size = std::clamp(static_cast<int>(std::lround(style.sizePx)), 1, kMaxFontPx);
    if (style.autoShrink && !text.empty()) {
        // Capped at size, so a minimum above the asked size cannot enlarge the text.
        const int minSize = std::clamp(static_cast<int>(std::lround(style.minSizePx)), 1, size);
        // When wrapping, each trial size is rendered and cached by Measure, which is why few
        // trials matter. The half pixel lets a 100 pixel text into a box of 99.6.
        auto fits = [&](int s) {
            const Vec2 m = Measure(text, s, style.bold, wrap);
            return m.x <= boxW + 0.5f && m.y <= boxH + 0.5f;
        };
        if (!fits(size)) {
            // Largest size that fits, by halving the range [minSize, size).
            int lo = minSize, hi = size - 1;
            // Stands if no size fits, so the text may then overflow the box. From size 40 and
            // minimum 10 the search tries 24 first, then 32 if that fits or 16 if not.
            int best = minSize;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (fits(mid)) {
                    best = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            size = best;
        }
    }
    const bool multiLine = wrap > 0 || HasNewline(text);
    const Key key{text, size, style.bold, wrap, multiLine ? static_cast<int>(style.hAlign) : 0};
    // Real sizes are at least 1, so size 0 can stand for the text and style at whatever size.
    Key family = key;
    family.sizePx = 0;
    Asked& asked = asked_[family];
    // The first layout of this text in a frame moves the sizes on. They count as last only if
    // recorded in the frame just before; after a gap the list starts empty. Lists are needed
    // because one text may be laid out at several sizes in a frame.
    if (asked.frame != frame_) {
        asked.last = asked.frame == frame_ - 1 ? std::move(asked.now) : std::vector<int>{};
        asked.now.clear();
        asked.frame = frame_;
    }
    if (std::find(asked.now.begin(), asked.now.end(), size) == asked.now.end())
        asked.now.push_back(size);
    const bool still =
        allStill_ || std::find(asked.last.begin(), asked.last.end(), size) != asked.last.end();
    if (!still && !entries_.count(key)) {
        if (auto near = Nearby(key); near != entries_.end()) {
            // Marks the borrowed raster as used, so it does not go stale while it stands in for
            // other sizes.
            near->second.lastUsed = frame_;
            // Size 44 drawn from a raster of 40 gets scale 1.1.
            return {near->second.texture, size,
                    static_cast<float>(size) / static_cast<float>(near->first.sizePx)};
        }
    }
    return Get(text, size, style.bold, wrap, style.hAlign);
}

// Keys sort by text and then size, so the candidates lie in one run of the map. For size 40 that
// is 35 to 45. For 42 the start truncates to 36, which the exact test in the loop rejects, as 288
// < 294. On a tie the smaller size stays.
std::map<TextCache::Key, TextCache::Entry>::iterator TextCache::Nearby(const Key& key) {
    // Within an eighth either way, so a passing size is not visibly blurred; the closest wins.
    auto best = entries_.end();
    int bestGap = 0;
    Key from = key;
    from.sizePx = std::max(1, key.sizePx * 7 / 8);
    for (auto it = entries_.lower_bound(from); it != entries_.end() && it->first.text == key.text &&
                                               it->first.sizePx * 8 <= key.sizePx * 9;
         ++it) {
        const Key& k = it->first;
        if (k.sizePx * 8 < key.sizePx * 7 || k.bold != key.bold ||
            k.wrapWidthPx != key.wrapWidthPx || k.lineAlign != key.lineAlign || !it->second.texture)
            continue;
        const int gap = std::abs(k.sizePx - key.sizePx);
        if (best == entries_.end() || gap < bestGap) best = it, bestGap = gap;
    }
    return best;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    // Checked only at sweeps, so an entry last used at frame 10 survives frame 300 and goes at
    // 360. Images already handed out keep their texture through the shared handle.
    std::erase_if(entries_,
                  [this](const auto& e) { return frame_ - e.second.lastUsed > kStaleFrames; });
    // Records of the frame just ended are 1 behind by now and must stay, as the next Layout
    // compares against them.
    std::erase_if(asked_, [this](const auto& a) { return frame_ - a.second.frame > 1; });
}

}  // namespace engine::render
