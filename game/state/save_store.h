#pragma once
#include <stdexcept>
#include <string>

namespace engine::storage {
class Preferences;
class DataFolder;
}  // namespace engine::storage

/// Where saved values go and the key they are scrambled with. The save helpers take one of
/// these instead of reaching for globals; it is cheap to make and holds no state of its own.
struct SaveStore {
    engine::storage::Preferences& prefs;
    engine::storage::DataFolder& folder;
    /// Six ASCII letters (assets/data/settings.json).
    std::string scrambleKey;
};

/// A saved value that is missing or does not decode. `key` names the entry or file.
class SaveDataError : public std::runtime_error {
public:
    SaveDataError(const std::string& key_, const std::string& problem_)
        : std::runtime_error("\"" + key_ + "\" " + problem_), key(key_), problem(problem_) {}
    const std::string key;
    const std::string problem;
};
