/*
 * Keeps named files in one folder, replacing a file in place through a synced temporary and a
 * rename. DataFolder turns plain names into paths; with a WriteBehind, writes and removals are
 * handed to it, and reads ask its queue before the disk. A read that fails on a file that exists
 * marks its name, and the mark blocks writing or removing it until a later read clears it. The
 * constructor works in a fixed order: folder, lock, recovery, sweep of stale temporaries, then the
 * writer.
 */
#include "engine/storage/data_folder.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/storage/file_io.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/write_behind.h"

namespace engine::storage {

namespace {

// Temporary files are hidden and carry this mark, so a stale one is easy to recognise.
constexpr const char* kTempMark = ".tmp-";

// Reads errno, so it has to be called before anything else that may change it, such as the close
// or unlink of a clean-up.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool MakeFolders(const std::string& dir, std::string& error) {
    std::string partial;
    size_t start = 0;
    // "/a/b" gives "" (skipped), "/a" and "/a/b"; start is then 5, past the size of 4, and the
    // loop ends.
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        partial = dir.substr(0, slash);
        start = slash + 1;
        if (partial.empty()) continue;  // leading '/'
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Reason("cannot create", partial);
            return false;
        }
    }
    struct stat st {};
    // EEXIST is accepted above even when the name belongs to a file, so the type is checked here.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "not a folder: " + dir;
        return false;
    }
    // Saves are private: a folder of ours that others may read or enter is closed to them.
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ::chmod(dir.c_str(), 0700);
    return true;
}

void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    SyncFolder(slash == std::string::npos ? "." : path.substr(0, slash));  // the rename itself
}

void RemoveStaleTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    // Collected first and unlinked after the walk, so the folder does not change under readdir.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 1 && name[0] == '.' && name.find(kTempMark) != std::string::npos)
            stale.push_back(name);
    }
    ::closedir(d);
    for (auto& name : stale) ::unlink((dir + "/" + name).c_str());
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                     const BeforeRenameHook& beforeRename) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Placed in the target's folder, as rename works only within one file system. "saves/slot 1"
    // gives "saves/.slot 1.tmp-XXXXXX"; the leading dot and the mark are what
    // RemoveStaleTemporaries looks for.
    std::string temp = dir + "." + base + kTempMark + "XXXXXX";
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    int fd = ::mkstemp(templ.data());  // 0600
    if (fd < 0) return fail(Reason("cannot create a temporary file for", path));
    temp.assign(templ.data());
    // Synced before the rename; otherwise a crash could leave the final name on a file whose bytes
    // never reached the disk.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string why = ok ? "" : Reason("cannot write", temp);
    // Closes after a failed write too, to release the descriptor, but keeps the reason of the
    // first failure.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Reason("cannot close", temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (beforeRename && !beforeRename(path)) return fail("interrupted before rename: " + path);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = Reason("cannot rename over", path);
        ::unlink(temp.c_str());
        return fail(why);
    }
    SyncFolderOf(path);
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* problem) {
    auto fail = [&](const char* what) -> std::optional<std::string> {
        if (problem) *problem = std::string(what) + ": " + std::strerror(errno);
        return std::nullopt;
    };
    if (problem) problem->clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing is an ordinary answer: the problem stays empty, which is how ReadText tells it
        // from a failed read.
        if (errno == ENOENT) return std::nullopt;
        return fail("cannot open");
    }
    // Read in one go where the size is known (a page's files are read by one call each, so a
    // big recording costs one call, not hundreds); a file that grows meanwhile still reads whole.
    struct stat st {};
    const size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : 0;
    // The spare byte leaves room for the read that returns 0: a 100-byte file gets a buffer of
    // 101, the first read can fill 100 and the next finds the end without growing it. If the file
    // grew and filled it, the buffer becomes 101 * 2 + 8192 = 8394.
    std::string out(expected + 1, '\0');
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2 + 8192);
        ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            auto none = fail("cannot read");
            ::close(fd);
            return none;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return out;
}

DataFolder::DataFolder(const std::string& dir, bool exclusive, bool syncBehind) {
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("mixcup", "Mixcup")) {
            path_ = pref;
            SDL_free(pref);
        } else {
            problem_ = std::string("no per-user data folder: ") + SDL_GetError();
            path_ = ".";
        }
    } else {
        path_ = dir;
    }
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    if (problem_.empty() && !MakeFolders(path_, problem_)) return;
    if (exclusive) {
        // Before anything else: the stale-file sweep would remove another run's writes.
        lock_ = FolderLock::TryAcquire(path_, problem_);
        if (!lock_) {
            lockedOut_ = true;
            return;
        }
    }
    // Earlier saves land before this run can queue its own, so an old one cannot replace a newer
    // one.
    recovered_ = WriteBehind::Recover(path_).note;
    RemoveStaleTemporaries(path_);
#ifndef __EMSCRIPTEN__  // no threads there: every write lands in place
    if (syncBehind) behind_ = std::make_unique<WriteBehind>(path_);
#else
    (void)syncBehind;
#endif
}

// Defaulted here, where FolderLock and WriteBehind are complete types; the header only declares
// them.
DataFolder::~DataFolder() = default;

void DataFolder::Flush() {
    if (behind_) behind_->Flush();
}

bool DataFolder::ValidName(const std::string& name) {
    // An embedded zero would cut the name short at c_str() and so address another file.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> DataFolder::ReadText(const std::string& name) const {
    if (!ValidName(name)) return std::nullopt;
    // The outer optional says whether the name is queued; the inner one holds the bytes or, when
    // empty, stands for a queued removal. Such a file reads as missing even while it is still on
    // disk.
    if (behind_)
        if (auto queued = behind_->Queued(name)) return *queued;
    std::string problem;
    auto text = ReadFile(PathOf(name), &problem);
    if (!problem.empty())
        unreadable_[name] = problem;
    else
        unreadable_.erase(name);
    return text;
}

std::string DataFolder::ReadProblem(const std::string& name) const {
    auto it = unreadable_.find(name);
    return it == unreadable_.end() ? std::string() : it->second;
}

bool DataFolder::WriteText(const std::string& name, std::string_view bytes) {
    if (!ValidName(name)) {
        lastError_ = "not a plain file name: \"" + name + "\"";
        return false;
    }
    if (auto it = unreadable_.find(name); it != unreadable_.end()) {
        lastError_ =
            "not replacing " + PathOf(name) + ", which could not be read (" + it->second + ")";
        return false;
    }
    std::string error;
    const bool written = behind_ ? behind_->Write(name, bytes, error)
                                 : WriteFileAtomic(PathOf(name), bytes, &error, beforeRename_);
    // The result can be false although these bytes were accepted, because trouble the writer had
    // in landing is reported here. A failed Write skips TakeError, so that report waits for a
    // later call.
    if (!written || !LandedBehind(error)) {
        lastError_ = error;
        return false;
    }
    lastError_.clear();
    return true;
}

bool DataFolder::LandedBehind(std::string& error) {
    if (!behind_) return true;
    // Said once: this save is kept (it lands when the game next starts), but not in place.
    error = behind_->TakeError();
    return error.empty();
}

bool DataFolder::Exists(const std::string& name) const {
    if (!ValidName(name)) return false;
    if (behind_)
        if (auto queued = behind_->Queued(name)) return queued->has_value();
    struct stat st {};
    return ::stat(PathOf(name).c_str(), &st) == 0;
}

bool DataFolder::Remove(const std::string& name) {
    if (!ValidName(name) || unreadable_.count(name)) return false;
    if (behind_) {
        std::string error;
        const bool queued = behind_->Remove(name, error);
        // Unlike in WriteText, trouble in landing only sets lastError_; the result still says
        // whether the removal was queued.
        if (!queued || !LandedBehind(error)) lastError_ = error;
        return queued;
    }
    // A file that was already gone counts as removed.
    return ::unlink(PathOf(name).c_str()) == 0 || errno == ENOENT;
}

}  // namespace engine::storage
