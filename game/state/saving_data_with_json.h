#pragma once
#include <string>
#include <vector>

#include "engine/storage/data_folder.h"
#include "game/state/encrypt_helper.h"
#include "game/state/json_helper.h"

/// General JSON files for tools and later features; the saved progress does not go through it.
/// `path` is a file name in the data folder, except for SaveAsset.
class SavingDataWithJson {
public:
    template <class T>
    static bool SaveData(const SaveStore& store, const T& record, const std::string& path) {
        return store.folder.WriteText(path, JsonHelper::ToJsonObject(record));
    }
    template <class T>
    static T LoadData(const SaveStore& store, const std::string& path) {
        return JsonHelper::FromJsonObject<T>(ReadPlain(store, path), path);
    }
    template <class T>
    static bool SaveDataWithEncrypt(const SaveStore& store, const T& record,
                                    const std::string& path) {
        return EncryptHelper::SaveObject(store, path, record);
    }
    template <class T>
    static T LoadDataWithEncrypt(const SaveStore& store, const std::string& path) {
        return EncryptHelper::LoadObject<T>(store, path);
    }

    template <class T>
    static bool SaveListData(const SaveStore& store, const std::vector<T>& list,
                             const std::string& path) {
        return store.folder.WriteText(path, JsonHelper::ToJson(list));
    }
    template <class T>
    static std::vector<T> LoadListData(const SaveStore& store, const std::string& path) {
        return JsonHelper::FromJson<T>(ReadPlain(store, path), path);
    }
    template <class T>
    static bool SaveListDataWithEncrypt(const SaveStore& store, const std::vector<T>& list,
                                        const std::string& path) {
        return EncryptHelper::SaveList(store, path, list);
    }
    /// When the file does not exist yet: writes `defaultValue` there and returns an empty list
    /// (the default is what the next load returns).
    template <class T>
    static std::vector<T> LoadListData(const SaveStore& store, const std::string& path,
                                       const std::vector<T>& defaultValue) {
        if (!store.folder.Exists(path)) {
            SaveListData(store, defaultValue, path);
            return {};
        }
        return LoadListData<T>(store, path);
    }
    /// As above for a scrambled file. The default is written scrambled, so that the next load
    /// can read it back.
    template <class T>
    static std::vector<T> LoadListDataWithDecrypt(const SaveStore& store, const std::string& path,
                                                  const std::vector<T>& defaultValue) {
        if (!store.folder.Exists(path)) {
            SaveListDataWithEncrypt(store, defaultValue, path);
            return {};
        }
        return EncryptHelper::LoadList<T>(store, path);
    }

    /// Plain JSON to `path` exactly as given (a source file, not the data folder).
    template <class T>
    static bool SaveAsset(const T& record, const std::string& path) {
        return engine::storage::WriteFileAtomic(path, JsonHelper::ToJsonObject(record, true));
    }

private:
    static std::string ReadPlain(const SaveStore& store, const std::string& path) {
        auto text = store.folder.ReadText(path);
        if (!text) throw SaveDataError(path, "file is missing");
        return *text;
    }
};
