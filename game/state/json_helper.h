#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/state/save_records.h"
#include "game/state/save_store.h"

/// JSON text of a list of records: {"Items":[{...},...]}, members in declared order, no white
/// space unless the pretty form is asked for.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    template <class T>
    static std::string ToJson(const std::vector<T>& list, bool prettyPrint = false) {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        doc["Items"] = nlohmann::ordered_json::array();
        for (const T& record : list) doc["Items"].push_back(record);
        return prettyPrint ? doc.dump(4) : doc.dump();
    }

    /// The `Items` of the wrapper. Throws SaveDataError(`what`) when the text is not the JSON of
    /// a wrapper of T records.
    template <class T>
    static std::vector<T> FromJson(const std::string& text, const std::string& what = "JSON") {
        try {
            auto doc = nlohmann::ordered_json::parse(text);
            if (!doc.is_object()) throw std::runtime_error("not a JSON object");
            auto items = doc.find("Items");
            if (items == doc.end() || !items->is_array())
                throw std::runtime_error("no \"Items\" list");
            std::vector<T> out;
            out.reserve(items->size());
            for (auto& record : *items) out.push_back(record.template get<T>());
            return out;
        } catch (const std::exception& e) {
            throw SaveDataError(what, std::string("does not decode: ") + e.what());
        }
    }

    /// JSON text of one record.
    template <class T>
    static std::string ToJsonObject(const T& record, bool prettyPrint = false) {
        nlohmann::ordered_json doc = record;
        return prettyPrint ? doc.dump(4) : doc.dump();
    }

    template <class T>
    static T FromJsonObject(const std::string& text, const std::string& what = "JSON") {
        try {
            return nlohmann::ordered_json::parse(text).template get<T>();
        } catch (const std::exception& e) {
            throw SaveDataError(what, std::string("does not decode: ") + e.what());
        }
    }
};
