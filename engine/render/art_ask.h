#pragma once
#include <string>
#include <vector>

namespace engine::render {

/// One size of art a draw will ask the texture cache for: its name and pixel width and height.
struct ArtAsk {
    std::string name;
    int width = 0, height = 0;
};
using ArtAsks = std::vector<ArtAsk>;

}  // namespace engine::render
