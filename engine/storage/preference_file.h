#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::storage {

/// One entry of the preference store: an integer or a text of any bytes.
using PreferenceValue = std::variant<int32_t, std::string>;

/// What could be read back from the text of a preference file.
struct PreferenceFileContents {
    /// Every entry that decoded, by key.
    std::map<std::string, PreferenceValue> entries;
    /// One line per thing found wrong; empty for a clean file.
    std::vector<std::string> damage;
};

/// The preference file's JSON text (see Preferences) read entry by entry: a bad entry is left
/// out and the rest kept, and a file cut short or broken part-way keeps every entry before
/// the break.
PreferenceFileContents ParsePreferenceFile(std::string_view text);

/// The file text of `entries`, as ParsePreferenceFile reads it.
std::string WritePreferenceFile(const std::map<std::string, PreferenceValue>& entries);

}  // namespace engine::storage
