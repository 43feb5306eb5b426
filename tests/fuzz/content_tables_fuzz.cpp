// libFuzzer target: the content tables (levels, level types, cups, lids, ranks, settings). A bad
// table is refused with ContentError naming it; anything else escaping is a fault.
#include <string>

#include "game/state/content_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto refused = [&](auto parse) {
        try {
            parse(text);
        } catch (const ContentError&) {
        }
    };
    refused(ParseLevelData);
    refused(ParseTypeLevelData);
    refused(ParseCupData);
    refused(ParseLidData);
    refused(ParseRankData);
    refused(ParseSaveKey);
    return 0;
}
