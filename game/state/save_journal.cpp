/*
 * Makes a batch of preference entries and files land as a unit. Commit first writes the whole
 * batch to a journal file, then writes the real entries and files, and removes the journal last. A
 * journal still present therefore marks a batch that may have landed in part, and Recover writes
 * it again in full. Recover has to run before the saved values are read and before the next
 * Commit, which writes over the same journal.
 */
#include "game/state/save_journal.h"

#include <nlohmann/json.hpp>

#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"

namespace {

using engine::storage::Base64Decode;
using engine::storage::Base64Encode;
using nlohmann::json;

// File contents go in as Base64 because a JSON string must be valid UTF-8, which raw bytes need
// not be.
std::string JournalText(const SaveJournal::Batch& batch) {
    json files = json::object();
    for (auto& [name, bytes] : batch.files) files[name] = Base64Encode(bytes);
    return json{{"prefs", json::parse(engine::storage::WritePreferenceFile(batch.prefs))},
                {"files", std::move(files)}}
        .dump();
}

// The batch of a journal's text; false when the text is not a whole journal.
bool ReadJournal(const std::string& text, SaveJournal::Batch& batch) {
    // With exceptions off, broken text gives a discarded value, which fails the is_object test.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("prefs") || !doc.contains("files") ||
        !doc["files"].is_object())
        return false;
    auto prefs = engine::storage::ParsePreferenceFile(doc["prefs"].dump());
    if (!prefs.damage.empty()) return false;
    batch.prefs = std::move(prefs.entries);
    for (auto& [name, encoded] : doc["files"].items()) {
        std::string bytes;
        if (!encoded.is_string() || !Base64Decode(encoded.get<std::string>(), bytes)) return false;
        batch.files[name] = std::move(bytes);
    }
    return true;
}

// Stops at the first failure and leaves earlier writes in place; repeating it is harmless, as it
// sets the same values.
bool Land(const SaveStore& store, const SaveJournal::Batch& batch, std::string& error) {
    if (!batch.prefs.empty() && !store.prefs.SetEntries(batch.prefs)) {
        error = store.prefs.lastError();
        return false;
    }
    for (auto& [name, bytes] : batch.files)
        if (!store.folder.WriteText(name, bytes)) {
            error = store.folder.lastError();
            return false;
        }
    return true;
}

}  // namespace

bool SaveJournal::Commit(const SaveStore& store, const Batch& batch, std::string& error) {
    if (batch.empty()) return true;
    if (!store.folder.WriteText(kFileName, JournalText(batch))) {
        // Without its journal the batch could land in part; none of it is written.
        error = "the save journal could not be written: " + store.folder.lastError();
        return false;
    }
    // On failure the journal stays, so Recover can still finish the batch.
    if (!Land(store, batch, error)) return false;
    store.folder.Remove(kFileName);
    return true;
}

std::string SaveJournal::Recover(const SaveStore& store) {
    auto text = store.folder.ReadText(kFileName);
    if (!text) return {};
    Batch batch;
    if (!ReadJournal(*text, batch)) {
        // Journals are written whole, so this is outside damage; the saves stand as they are.
        store.folder.Remove(kFileName);
        return "a damaged save journal was dropped";
    }
    std::string error;
    if (!Land(store, batch, error))
        return "an interrupted save of " + std::to_string(batch.prefs.size() + batch.files.size()) +
               " values could not be finished: " + error;
    store.folder.Remove(kFileName);
    return "finished an interrupted save of " +
           std::to_string(batch.prefs.size() + batch.files.size()) + " values";
}
