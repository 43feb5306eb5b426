/*
 * Turns the decoration shop's JSON into page definitions, stopping with a ContentError at the
 * first thing it can't accept. LoadShopLists reads the whole file and hands its text to
 * ParseShopLists, which checks the document, the page count and then the pages in order. A page is
 * known by its position, so the result keeps the file's indices.
 */
#include "game/scene/shop_lists.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/screens/decoration.h"
#include "game/state/content_loader.h"

using nlohmann::json;

namespace {
constexpr int kPages = Decoration::kCupList + 1;

// A missing key and a value of another type both give an empty text, so a wrong title or hint
// raises no error.
std::string Text(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

std::vector<ShopListDef> ParseShopLists(const std::string& jsonText) {
    // With exceptions off, broken JSON comes back as a discarded value and is reported like a
    // wrong top-level type. Index -1 marks an error outside any single page.
    const json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw ContentError(kShopFile, -1, "", "must be a JSON object");
    const auto lists = doc.find("lists");
    if (lists == doc.end() || !lists->is_array() || lists->size() != kPages)
        throw ContentError(kShopFile, -1, "lists",
                           "must be an array of " + std::to_string(kPages) + " pages");
    std::vector<ShopListDef> out;
    for (int k = 0; k < kPages; ++k) {
        const json& row = (*lists)[static_cast<size_t>(k)];
        if (!row.is_object()) throw ContentError(kShopFile, k, "", "must be an object");
        ShopListDef def;
        def.title = Text(row, "title");
        def.hint = Text(row, "hint");
        const auto random = row.find("random");
        // Without a boolean true here, type and numberRandom are not read and keep their defaults.
        def.random = random != row.end() && random->is_boolean() && random->get<bool>();
        if (def.random) {
            if (k == Decoration::kCupList)
                throw ContentError(kShopFile, k, "random", "cups are never drawn");
            if (!ParseTypeRandomLid(Text(row, "type"), def.type))
                throw ContentError(kShopFile, k, "type",
                                   "must be numberFirstDeco, numberSecondsDeco or Video");
            const auto steps = row.find("numberRandom");
            // The type test runs first, so get<int> sees only integers: 3 passes, 0 and 2.5 are
            // refused.
            if (steps == row.end() || !steps->is_number_integer() || steps->get<int>() < 1)
                throw ContentError(kShopFile, k, "numberRandom", "must be an integer of 1 or more");
            def.numberRandom = steps->get<int32_t>();
        }
        out.push_back(std::move(def));
    }
    return out;
}

std::vector<ShopListDef> LoadShopLists(const std::string& dataDir) {
    std::ifstream in(dataDir + "/" + kShopFile);
    if (!in) throw ContentError(kShopFile, -1, "", "cannot be read from " + dataDir);
    std::stringstream text;
    text << in.rdbuf();
    return ParseShopLists(text.str());
}
