#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/preference_file.h"

namespace engine::storage {

class DataFolder;

/// The key-value preference store: integer and text entries by key. Text values may hold any
/// byte, 0 included. Every change rewrites the store's one file in the data folder atomically
/// before the call returns.
///
/// File format (UTF-8 JSON, keys in sorted order):
///   {"format":1,"entries":{"<key>":{"int":<number>},"<key>":{"text":"<base64 of the bytes>"}}}
/// Keys are JSON text, so they must be valid UTF-8; values are base64 (RFC 4648, with padding)
/// so that arbitrary bytes round-trip.
///
/// A damaged file is recovered entry by entry: every entry that decodes is kept, a copy of the
/// damaged file is kept beside it ("<file>.damaged", then ".damaged.2", ...) and the recovered
/// store replaces it. A file that exists but cannot be read is never replaced: the store runs
/// on in memory and every write reports that it was not saved. `loadProblem()` says which.
class Preferences {
public:
    static constexpr const char* kDefaultFileName = "preferences.json";

    explicit Preferences(DataFolder& folder, std::string fileName = kDefaultFileName);

    bool HasKey(const std::string& key) const;
    /// The integer entry, or `defaultValue` when the key is absent or holds text.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    /// The text entry, or `defaultValue` when the key is absent or holds an integer.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

    // Setters replace whatever the key held. They return false when the file could not be
    // written (the value is still held for this run) or the key is not valid UTF-8 (refused).
    bool SetInt(const std::string& key, int32_t value);
    bool SetString(const std::string& key, std::string_view value);
    bool DeleteKey(const std::string& key);
    /// Sets every entry of `changes` with one write of the file: all of them land, or (when the
    /// write fails) none does on disk.
    bool SetEntries(const std::map<std::string, PreferenceValue>& changes);

    /// Empty when the file loaded cleanly or did not exist yet.
    const std::string& loadProblem() const { return loadProblem_; }
    /// The file could not be read or its damaged copy kept: nothing is written this run.
    bool inMemoryOnly() const { return inMemoryOnly_; }
    /// Why the last write failed; empty after a good one.
    const std::string& lastError() const { return lastError_; }

private:
    using Value = PreferenceValue;
    bool Put(const std::string& key, Value value);
    bool Save();
    void Load();
    std::string FreeDamagedName() const;

    DataFolder& folder_;
    std::string fileName_;
    std::map<std::string, Value> entries_;
    std::string loadProblem_;
    std::string lastError_;
    bool inMemoryOnly_ = false;
};

/// Base64 (RFC 4648 alphabet, '=' padding), as the preference file stores text values.
std::string Base64Encode(std::string_view bytes);
/// False on any character outside the alphabet or a bad length or padding.
bool Base64Decode(std::string_view text, std::string& out);

}  // namespace engine::storage
