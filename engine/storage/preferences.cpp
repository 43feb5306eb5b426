/*
 * Keeps the preference entries in a map in memory and rewrites the whole file after a change.
 * Construction loads the file, and on damage first saves a copy and then replaces the original
 * with what was recovered. Setters go through a key check, then the map, then `Save`; getters read
 * the map alone. `inMemoryOnly_`, set only during loading, blocks later saves so that a file that
 * could not be read or copied stays as it was. The base64 functions let text values of any bytes
 * pass through JSON.
 */
#include "engine/storage/preferences.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/storage/data_folder.h"
#include "engine/storage/preference_file.h"

namespace engine::storage {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Lets the JSON library judge: dumping a string that is not UTF-8 throws type_error. `Save` would
// meet that same exception, so keys are tested before they enter the map.
bool ValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Each started group of 3 bytes gives 4 characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and they go in the top bits of `v`. The single byte 0xFF
        // gives the indexes 63 and 48, so "/w==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(std::string_view text, std::string& out) {
    std::array<int, 256> index;
    index.fill(-1);
    for (int i = 0; i < 64; ++i) index[uint8_t(kAlphabet[i])] = i;
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding is valid only in the last two places of the last group; an '=' elsewhere
            // falls through to a lookup that fails, as in "A===". A valid one still shifts `v`, so
            // the decoded bytes sit in the same bits as in a full group.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            if (pad > 0) return false;  // data after padding
            int d = index[uint8_t(c)];
            if (d < 0) return false;
            v = v << 6 | uint32_t(d);
        }
        out += char((v >> 16) & 0xFF);
        if (pad < 2) out += char((v >> 8) & 0xFF);
        if (pad < 1) out += char(v & 0xFF);
    }
    return true;
}

Preferences::Preferences(DataFolder& folder, std::string fileName)
    : folder_(folder), fileName_(std::move(fileName)) {
    Load();
}

void Preferences::Load() {
    const std::string path = folder_.PathOf(fileName_);
    auto text = folder_.ReadText(fileName_);
    if (!text) {
        const std::string why = folder_.ReadProblem(fileName_);
        if (why.empty()) return;  // first run
        // Replacing a store we could not read would throw away whatever it holds.
        inMemoryOnly_ = true;
        loadProblem_ = "preference file " + path + " cannot be read (" + why +
                       "); running on in memory: nothing is saved this run";
        return;
    }
    PreferenceFileContents contents = ParsePreferenceFile(*text);
    entries_ = std::move(contents.entries);
    if (contents.damage.empty()) return;

    std::string found;
    // Quotes the first three problems; with five, the text ends in "and 2 more".
    for (size_t i = 0; i < contents.damage.size() && i < 3; ++i)
        found += (i ? "; " : "") + contents.damage[i];
    if (contents.damage.size() > 3)
        found += "; and " + std::to_string(contents.damage.size() - 3) + " more";
    loadProblem_ = "preference file " + path + " is damaged (" + found + "): kept the " +
                   std::to_string(entries_.size()) + " entries that decode";
    // Every damaged copy is kept, for a developer to look at; without one, the original stays.
    const std::string aside = FreeDamagedName();
    // The copy must be written before `Save` below replaces the damaged original.
    if (!folder_.WriteText(aside, *text)) {
        inMemoryOnly_ = true;
        loadProblem_ += "; could not keep a copy (" + folder_.lastError() +
                        "), so running on in memory: nothing is saved this run";
        return;
    }
    loadProblem_ += "; the damaged file is kept as " + aside;
    if (!Save()) loadProblem_ += "; the recovered store could not be written: " + lastError_;
}

std::string Preferences::FreeDamagedName() const {
    std::string name = fileName_ + ".damaged";
    for (int n = 2; folder_.Exists(name); ++n) name = fileName_ + ".damaged." + std::to_string(n);
    return name;
}

bool Preferences::Save() {
    if (inMemoryOnly_) {
        lastError_ = "the preference file could not be read at start; changes last this run only";
        return false;
    }
    if (!folder_.WriteText(fileName_, WritePreferenceFile(entries_))) {
        lastError_ = folder_.lastError();
        return false;
    }
    lastError_.clear();
    return true;
}

bool Preferences::Put(const std::string& key, Value value) {
    if (!ValidUtf8(key)) {
        lastError_ = "key is not valid UTF-8";
        return false;
    }
    // The map changes before the file does, so after a failed write the value waits here and goes
    // out with the next save that works.
    entries_[key] = std::move(value);
    return Save();
}

bool Preferences::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    auto* n = std::get_if<int32_t>(&it->second);
    return n ? *n : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : defaultValue;
}

bool Preferences::SetInt(const std::string& key, int32_t value) {
    return Put(key, value);
}

bool Preferences::SetString(const std::string& key, std::string_view value) {
    return Put(key, std::string(value));
}

bool Preferences::SetEntries(const std::map<std::string, PreferenceValue>& changes) {
    // Checks each key before touching the map, so one bad key leaves the store unchanged.
    for (auto& [key, value] : changes)
        if (!ValidUtf8(key)) {
            lastError_ = "key is not valid UTF-8";
            return false;
        }
    for (auto& [key, value] : changes) entries_[key] = value;
    return Save();
}

bool Preferences::DeleteKey(const std::string& key) {
    // An absent key counts as deleted and costs no write.
    if (entries_.erase(key) == 0) return true;
    return Save();
}

}  // namespace engine::storage
