// libFuzzer target: preferences.json as it may be found after a crash or by a curious player.
// Whatever decodes must write back and decode to the same entries.
#include <cstdlib>
#include <string_view>

#include "engine/storage/preference_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::storage;
    const PreferenceFileContents read =
        ParsePreferenceFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const PreferenceFileContents again = ParsePreferenceFile(WritePreferenceFile(read.entries));
    if (again.entries != read.entries || !again.damage.empty()) std::abort();
    return 0;
}
