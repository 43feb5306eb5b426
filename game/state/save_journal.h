#pragma once
#include <map>
#include <string>

#include "engine/storage/preference_file.h"
#include "game/state/save_store.h"

/// Saves that belong together (a level, its type, its recipe and its reward; the first
/// launch's defaults) land together or not at all, although they live in several files.
///
/// The batch is first written whole to a journal file beside the saves ("Save Journal", one
/// atomic write), then each member is written in its own place, then the journal goes. A kill
/// before the journal has landed leaves the old saves untouched; a kill after it leaves a
/// journal that the next start lands again before anything is loaded. The saved files keep
/// their own formats; the journal holds the members' stored bytes (already scrambled) in base64.
class SaveJournal {
public:
    static constexpr const char* kFileName = "Save Journal";

    /// Members of one batch: preference entries, and whole files of the data folder by name.
    struct Batch {
        std::map<std::string, engine::storage::PreferenceValue> prefs;
        std::map<std::string, std::string> files;
        bool empty() const { return prefs.empty() && files.empty(); }
    };

    /// Lands `batch`; false with the reason in `error` when a write failed (a journal that was
    /// written stays, so the next start finishes the batch).
    static bool Commit(const SaveStore& store, const Batch& batch, std::string& error);
    /// Lands the batch of a journal an earlier run left. Returns a line for the log, or empty
    /// when there was no journal.
    static std::string Recover(const SaveStore& store);
};
