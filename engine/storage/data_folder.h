#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

/// Called after a replacement file is written and synced, just before it is renamed over the old
/// one. Returning false stops the write there, as a crash at that moment would: the old file
/// stays and the temporary file is left behind. A test seam; production runs have none.
using BeforeRenameHook = std::function<bool(const std::string& path)>;

/// Replaces the file at `path` with `bytes` so that a reader sees either the old or the new
/// content, never a mix: temporary file in the same folder (0600), write, fsync, rename, fsync of
/// the folder. On failure returns false and, when `error` is given, says why.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     const BeforeRenameHook& beforeRename = {});

/// The whole file, or nothing when it is missing or unreadable. Bytes are returned as they are.
/// `problem`, when given, says why a file that is there could not be read (empty when missing).
std::optional<std::string> ReadFile(const std::string& path, std::string* problem = nullptr);

/// The app's private data folder. Files are addressed by plain names (no '/', not "." or "..");
/// a name may hold spaces. Every write replaces the file atomically.
class FolderLock;
class WriteBehind;

class DataFolder {
public:
    /// `dir` empty: the platform's per-user folder for the app (SDL_GetPrefPath). The folder and
    /// any missing parents are created 0700; an existing folder of ours open to others is
    /// tightened to 0700. Temporary files left by an interrupted write are removed.
    /// `exclusive`: hold the folder's lock for the folder's life first; when another process
    /// holds it, `lockedOut()` is true, `problem()` says so and nothing in the folder is touched.
    /// Saves an earlier run left in flight (see WriteBehind) land before anything else.
    /// `syncBehind`: writes and removals go through a WriteBehind: a kill cannot lose them once
    /// the call returns, and the caller never waits for the disk to sync.
    explicit DataFolder(const std::string& dir = {}, bool exclusive = false,
                        bool syncBehind = false);
    /// Waits for every write to land.
    ~DataFolder();

    /// Absolute or relative folder path, without a trailing '/'.
    const std::string& path() const { return path_; }
    /// Why the folder could not be made or found; empty when it is usable.
    const std::string& problem() const { return problem_; }
    /// Another running process holds this folder's lock.
    bool lockedOut() const { return lockedOut_; }
    /// Full path of the file `name`.
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

    /// Nothing when the file is missing or cannot be read. A file that is there but could not
    /// be read is not replaced or removed afterwards (until a later read succeeds): what it
    /// holds may still be wanted.
    std::optional<std::string> ReadText(const std::string& name) const;
    /// Why the last read of `name` failed although the file is there; empty otherwise.
    std::string ReadProblem(const std::string& name) const;
    /// Atomic replace (see WriteFileAtomic); false on failure, with the reason in lastError().
    bool WriteText(const std::string& name, std::string_view bytes);
    bool Exists(const std::string& name) const;
    /// True when the file is gone afterwards.
    bool Remove(const std::string& name);

    const std::string& lastError() const { return lastError_; }
    /// Only writes made in place (not synced behind) call it.
    void SetBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

    /// Writes are synced behind (see the constructor).
    bool syncsBehind() const { return behind_ != nullptr; }
    /// Waits until every write so far has landed in place.
    void Flush();
    /// What landing an earlier run's saves in flight did, for the log; empty when none were.
    const std::string& recovered() const { return recovered_; }

    /// A plain file name this folder accepts.
    static bool ValidName(const std::string& name);

private:
    // False once, with the reason, after the writer behind gave up.
    bool LandedBehind(std::string& error);

    std::string path_;
    std::string problem_;
    std::string lastError_;
    BeforeRenameHook beforeRename_;
    // Files that are there but could not be read, with the reason.
    mutable std::map<std::string, std::string> unreadable_;
    std::string recovered_;
    std::unique_ptr<FolderLock> lock_;
    bool lockedOut_ = false;
    std::unique_ptr<WriteBehind> behind_;  // after the lock: it lands its writes while held
};

}  // namespace engine::storage
