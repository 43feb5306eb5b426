// libFuzzer target: the scrambled integers, floats and list files of the progress store. A value
// that does not decode is refused with SaveDataError; anything else escaping is a fault.
#include <string>
#include <string_view>

#include "game/levels/item.h"
#include "game/state/content_tables.h"
#include "game/state/encrypt_helper.h"
#include "game/state/save_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string key = "aBcDeF";
    try {
        EncryptHelper::DecryptInt(text, key);
    } catch (const SaveDataError&) {
    }
    try {
        EncryptHelper::DecryptFloat(text, key);
    } catch (const SaveDataError&) {
    }
    const std::string plain = EncryptHelper::DecryptString(text, key);
    try {
        JsonHelper::FromJson<Item>(plain, "List Item");
    } catch (const SaveDataError&) {
    }
    try {
        JsonHelper::FromJson<CupDataItem>(plain, "List Cup");
    } catch (const SaveDataError&) {
    }
    try {
        JsonHelper::FromJson<LidDataItem>(plain, "List Lid");
    } catch (const SaveDataError&) {
    }
    return 0;
}
