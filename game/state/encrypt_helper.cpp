/*
 * Converts saved values to scrambled text and back, and moves that text to and from the two places
 * it is kept. The Set and Get methods use the preference store; the Save, Load, Write and Read
 * methods use data-folder files named by the key. A value must be read back from the same place it
 * was written to. Both directions go through EncryptString, and numbers become decimal text before
 * they are scrambled.
 */
#include "game/state/encrypt_helper.h"

#include <charconv>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"

// The key repeats over the text: with six letters, byte 7 uses letter 1. An empty key returns the
// text unchanged, which also keeps the remainder from dividing by zero.
std::string EncryptHelper::EncryptString(std::string_view text, std::string_view scrambleKey) {
    std::string out(text);
    if (scrambleKey.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ scrambleKey[i % scrambleKey.size()]);
    return out;
}

std::string EncryptHelper::DecryptString(std::string_view text, std::string_view scrambleKey) {
    return EncryptString(text, scrambleKey);
}

std::string EncryptHelper::EncryptInt(int32_t n, std::string_view scrambleKey) {
    return EncryptString(std::to_string(n), scrambleKey);
}

int32_t EncryptHelper::DecryptInt(std::string_view text, std::string_view scrambleKey,
                                  const std::string& what) {
    std::string plain = DecryptString(text, scrambleKey);
    int32_t n = 0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    auto [end, ec] = std::from_chars(first, last, n);
    // The parse must use up the whole text, so "12a" is refused although 12 was read, and
    // "2147483648" is refused as out of range. Text stored unscrambled fails too: under a key of
    // ASCII letters '5' (0x35) becomes a byte of 0x40 or above, for example 0x74 under 'A', which
    // is no digit.
    if (plain.empty() || ec != std::errc() || end != last)
        throw SaveDataError(what, "is not a whole number");
    return n;
}

std::string EncryptHelper::EncryptFloat(float f, std::string_view scrambleKey) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // Should the conversion fail, empty text is stored, and DecryptFloat refuses that when it is
    // read.
    return EncryptString(std::string_view(buf, ec == std::errc() ? end - buf : 0), scrambleKey);
}

float EncryptHelper::DecryptFloat(std::string_view text, std::string_view scrambleKey,
                                  const std::string& what) {
    std::string plain = DecryptString(text, scrambleKey);
    float f = 0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    auto [end, ec] = std::from_chars(first, last, f);
    if (plain.empty() || ec != std::errc() || end != last)
        throw SaveDataError(what, "is not a number");
    return f;
}

bool EncryptHelper::SetInt(const SaveStore& store, const std::string& key, int32_t n) {
    return store.prefs.SetString(key, EncryptInt(n, store.scrambleKey));
}

int32_t EncryptHelper::GetInt(const SaveStore& store, const std::string& key) {
    // Asked first so that the message tells an absent entry apart from a damaged one.
    if (!store.prefs.HasKey(key)) throw SaveDataError(key, "is missing");
    return DecryptInt(store.prefs.GetString(key), store.scrambleKey, key);
}

bool EncryptHelper::SetFloat(const SaveStore& store, const std::string& key, float f) {
    return store.prefs.SetString(key, EncryptFloat(f, store.scrambleKey));
}

float EncryptHelper::GetFloat(const SaveStore& store, const std::string& key) {
    if (!store.prefs.HasKey(key)) throw SaveDataError(key, "is missing");
    return DecryptFloat(store.prefs.GetString(key), store.scrambleKey, key);
}

bool EncryptHelper::SetString(const SaveStore& store, const std::string& key,
                              std::string_view text) {
    return store.prefs.SetString(key, EncryptString(text, store.scrambleKey));
}

std::string EncryptHelper::GetString(const SaveStore& store, const std::string& key) {
    return DecryptString(store.prefs.GetString(key), store.scrambleKey);
}

// Writes a file, not a preference entry: GetInt will not find a value saved here.
// GameManager::SaveInt goes through SetInt instead.
bool EncryptHelper::SaveInt(const SaveStore& store, const std::string& key, int32_t n) {
    return store.folder.WriteText(key, EncryptInt(n, store.scrambleKey));
}

int32_t EncryptHelper::LoadInt(const SaveStore& store, const std::string& key) {
    auto text = store.folder.ReadText(key);
    if (!text) throw SaveDataError(key, "file is missing");
    return DecryptInt(*text, store.scrambleKey, key);
}

bool EncryptHelper::SaveFloat(const SaveStore& store, const std::string& key, float f) {
    return store.folder.WriteText(key, EncryptFloat(f, store.scrambleKey));
}

float EncryptHelper::LoadFloat(const SaveStore& store, const std::string& key) {
    auto text = store.folder.ReadText(key);
    if (!text) throw SaveDataError(key, "file is missing");
    return DecryptFloat(*text, store.scrambleKey, key);
}

bool EncryptHelper::WriteScrambled(const SaveStore& store, const std::string& key,
                                   std::string_view text) {
    return store.folder.WriteText(key, EncryptString(text, store.scrambleKey));
}

std::string EncryptHelper::ReadScrambled(const SaveStore& store, const std::string& key) {
    auto text = store.folder.ReadText(key);
    if (!text) {
        // ReadText gives no reason for its failure, so the folder is asked; an empty answer is
        // taken to mean that there is no such file.
        const std::string why = store.folder.ReadProblem(key);
        throw SaveDataError(key,
                            why.empty() ? "file is missing" : "file cannot be read (" + why + ")");
    }
    return DecryptString(*text, store.scrambleKey);
}
