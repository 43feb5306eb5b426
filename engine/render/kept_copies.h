#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/render/texture.h"

namespace engine::render {

/// The bytes a made copy holds (none for a copy not made yet).
inline size_t KeptBytes(const TextureHandle& t) {
    return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0;
}

/// Ends a frame of a cache of made copies (a map of entries with `image` and `lastUse`):
/// sightings without a copy go after `sightingFrames`, copies after `idleFrames` unused, then
/// the least recently used while over `budget` bytes, but never one drawn in the last frame.
template <class Map>
void DropStaleCopies(Map& entries, long frame, long idleFrames, long sightingFrames, size_t& bytes,
                     size_t budget) {
    std::vector<std::pair<long, typename Map::key_type>> made;
    for (auto it = entries.begin(); it != entries.end();) {
        const auto& e = it->second;
        if (frame - e.lastUse > (e.image ? idleFrames : sightingFrames)) {
            bytes -= KeptBytes(e.image);
            it = entries.erase(it);
            continue;
        }
        if (e.image) made.push_back({e.lastUse, it->first});
        ++it;
    }
    if (bytes <= budget) return;
    std::sort(made.begin(), made.end());
    for (const auto& [lastUse, key] : made) {
        if (bytes <= budget || lastUse >= frame - 1) break;
        auto it = entries.find(key);
        bytes -= KeptBytes(it->second.image);
        entries.erase(it);
    }
}

}  // namespace engine::render
