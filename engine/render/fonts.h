#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sdl_handles.h"
#include "engine/render/sdl_renderer_source.h"
#include "engine/render/text_style.h"
#include "engine/render/texture.h"

namespace engine {
class Log;
}

namespace engine::render {

/// DejaVu Sans and DejaVu Sans Bold, opened once per pixel size.
class FontCache {
public:
    explicit FontCache(Log& log);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `sizePx` pixels (em height), or null when the font file is missing (logged
    /// once; texts then draw nothing).
    TTF_Font* Get(int sizePx, bool bold);

    static const char* RegularPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
    static const char* BoldPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

private:
    Log& log_;
    std::map<std::pair<int, bool>, FontPtr> fonts_;
    bool warned_[2] = {false, false};
};

/// One laid-out text: a white texture (tinted when drawn) and the size it was set at.
struct TextImage {
    TextureHandle texture;
    /// The pixel size the text was rendered at (after auto-shrink).
    int sizePx = 0;
    /// Drawn at this multiple of the texture's size: a text whose size changes every frame (a
    /// screen popping in) is drawn from a raster of a nearby size until it rests.
    float scale = 1;
};

/// Rendered texts cached by (string, size, bold, wrap width), so a static label is rasterized
/// once. Texts are rendered white and coloured at draw time, so a colour tween costs nothing.
/// Entries unused for a few seconds of frames are dropped (a counting label makes new strings).
class TextCache {
public:
    TextCache(SdlRendererSource renderer, FontCache& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text at `sizePx`; wrapWidthPx > 0 wraps lines at that width. Empty text or a missing
    /// font gives an empty image (null texture).
    TextImage Get(const std::string& text, int sizePx, bool bold, int wrapWidthPx = 0,
                  HAlign lineAlign = HAlign::Left);
    /// The pixel size of the text as Get would render it, without rendering.
    Vec2 Measure(const std::string& text, int sizePx, bool bold, int wrapWidthPx = 0);
    /// The text laid into a box of boxW × boxH pixels per `style` (auto-shrink and wrap applied).
    /// A size not asked the frame before, of a text already rendered at a size near it, comes
    /// scaled from that raster (see TextImage::scale); asked again, it is rendered exactly.
    TextImage Layout(const std::string& text, float boxW, float boxH, const TextStyle& style);

    /// Called once per frame by the renderer: ages entries and drops the stale ones.
    void EndFrame();
    /// On: every size laid out is taken as at rest (a single frame drawn on demand).
    void SetAllStill(bool on) { allStill_ = on; }
    size_t size() const { return entries_.size(); }
    /// Text images made since start.
    int made() const { return made_; }

private:
    struct Key {
        std::string text;
        int sizePx;
        bool bold;
        int wrapWidthPx;
        int lineAlign;
        bool operator<(const Key& o) const {
            return std::tie(text, sizePx, bold, wrapWidthPx, lineAlign) <
                   std::tie(o.text, o.sizePx, o.bold, o.wrapWidthPx, o.lineAlign);
        }
    };
    struct Entry {
        TextureHandle texture;
        long lastUsed = 0;
    };
    /// Sizes the text (in one style) was laid out at, this frame and the one before.
    struct Asked {
        std::vector<int> last, now;
        long frame = -1;
    };
    /// A rendered size of the text in `key`'s style near key.sizePx, or the end.
    std::map<Key, Entry>::iterator Nearby(const Key& key);
    std::map<Key, Asked> asked_;  // keys with sizePx 0
    SdlRendererSource renderer_;
    FontCache& fonts_;
    std::map<Key, Entry> entries_;
    long frame_ = 0;
    int made_ = 0;
    bool allStill_ = false;
};

}  // namespace engine::render
