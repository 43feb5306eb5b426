#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/decoration_types.h"

/// One authored page of the decoration shop (assets/data/shop.json).
struct ShopListDef {
    std::string title;
    /// The page has a random button.
    bool random = false;
    TypeRandomLid type = TypeRandomLid::numberFirstDeco;
    int32_t numberRandom = 1;
    /// Shown instead of the button on a page without one.
    std::string hint;
};

constexpr const char* kShopFile = "shop.json";

/// The seven pages from the file's text. Throws ContentError naming the page and field.
std::vector<ShopListDef> ParseShopLists(const std::string& jsonText);
/// The same, read from `dataDir`.
std::vector<ShopListDef> LoadShopLists(const std::string& dataDir);
