#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/json_helper.h"
#include "game/state/save_store.h"

/// Saved values are never written in the clear: integers go into the preference store as
/// scrambled decimal text, lists into data-folder files (named by the key) as scrambled JSON.
///
/// The scramble XORs byte i with key[i % 6]; it is its own inverse and works on bytes, so any
/// text survives it. Its output may hold byte 0, which the store and the files keep.
///
/// Reads throw SaveDataError when the value is missing or does not decode; writes return false
/// when the store could not be written.
class EncryptHelper {
public:
    static std::string EncryptString(std::string_view text, std::string_view scrambleKey);
    static std::string DecryptString(std::string_view text, std::string_view scrambleKey);

    static std::string EncryptInt(int32_t n, std::string_view scrambleKey);
    /// Accepts exactly an optional '-' and decimal digits within 32 bits.
    static int32_t DecryptInt(std::string_view text, std::string_view scrambleKey,
                              const std::string& what = "value");
    /// Shortest decimal text that reads back as the same float.
    static std::string EncryptFloat(float f, std::string_view scrambleKey);
    static float DecryptFloat(std::string_view text, std::string_view scrambleKey,
                              const std::string& what = "value");

    // Preference store entries (text entries holding the scramble).
    static bool SetInt(const SaveStore& store, const std::string& key, int32_t n);
    /// An absent entry reads as empty text, which is not a number: SaveDataError.
    static int32_t GetInt(const SaveStore& store, const std::string& key);
    static bool SetFloat(const SaveStore& store, const std::string& key, float f);
    static float GetFloat(const SaveStore& store, const std::string& key);
    static bool SetString(const SaveStore& store, const std::string& key, std::string_view text);
    /// Empty text when absent.
    static std::string GetString(const SaveStore& store, const std::string& key);

    // Files in the data folder named by the key.
    static bool SaveInt(const SaveStore& store, const std::string& key, int32_t n);
    static int32_t LoadInt(const SaveStore& store, const std::string& key);
    static bool SaveFloat(const SaveStore& store, const std::string& key, float f);
    static float LoadFloat(const SaveStore& store, const std::string& key);

    template <class T>
    static bool SaveList(const SaveStore& store, const std::string& key,
                         const std::vector<T>& list) {
        return WriteScrambled(store, key, JsonHelper::ToJson(list));
    }
    template <class T>
    static std::vector<T> LoadList(const SaveStore& store, const std::string& key) {
        return JsonHelper::FromJson<T>(ReadScrambled(store, key), key);
    }
    template <class T>
    static bool SaveObject(const SaveStore& store, const std::string& key, const T& record) {
        return WriteScrambled(store, key, JsonHelper::ToJsonObject(record));
    }
    template <class T>
    static T LoadObject(const SaveStore& store, const std::string& key) {
        return JsonHelper::FromJsonObject<T>(ReadScrambled(store, key), key);
    }

    /// Writes the scramble of `text` to the file `key`.
    static bool WriteScrambled(const SaveStore& store, const std::string& key,
                               std::string_view text);
    /// The unscrambled text of the file `key`; SaveDataError when it is missing.
    static std::string ReadScrambled(const SaveStore& store, const std::string& key);
};
