/*
 * Saves and removals become pending files in the data folder at once, and a writer thread carries
 * them out later in order. `Queue` creates the pending file, then hands the op to `Run` under
 * `mutex_`; `Run` takes batches, lands ops through `Land`, syncs the folder and wakes waiters.
 * `latest_` holds content that has not landed, so reads can be answered before the disk catches
 * up. The first failure stops landing for the rest of the run. Sequence numbers start at 1 each
 * run, so `Recover` must clear an earlier run's pending files before new saves are queued.
 */
#include "engine/storage/write_behind.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/storage/data_folder.h"
#include "engine/storage/file_io.h"

namespace engine::storage {

namespace {

constexpr const char* kRemoval = "remove";
// Width of both the zero-padded decimal sequence and the hex hash, which lets the parser find the
// fields by position.
constexpr size_t kDigits = 16;

// FNV-1a: enough to tell a whole pending file from one a power cut left short or zeroed.
uint64_t Hash(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

std::string HashText(std::string_view bytes) {
    char text[kDigits + 1];
    std::snprintf(text, sizeof text, "%016" PRIx64, Hash(bytes));
    return text;
}

struct Pending {
    uint64_t sequence = 0;
    std::string file;  // the pending file's own name
    std::string name;  // the target's
    std::string hash;  // empty for a removal
};

// A pending file's parts, or nothing when `file` is not one of ours.
std::optional<Pending> ParsePending(const std::string& file) {
    const std::string mark = WriteBehind::kMark;
    if (file.compare(0, mark.size(), mark) != 0) return std::nullopt;
    // In ".pending-0000000000000007-remove-a.txt" the digits fill positions 9 to 24 and a '-' sits
    // at 25, giving sequence 7, no hash and the name "a.txt".
    size_t at = mark.size();
    if (file.size() < at + kDigits + 1 || file[at + kDigits] != '-') return std::nullopt;
    Pending p;
    p.file = file;
    for (size_t i = 0; i < kDigits; ++i) {
        const char c = file[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        p.sequence = p.sequence * 10 + uint64_t(c - '0');
    }
    at += kDigits + 1;
    const std::string removal = std::string(kRemoval) + "-";
    // A hash cannot be taken for this word, as 'r' is no hex digit.
    if (file.compare(at, removal.size(), removal) == 0) {
        at += removal.size();
    } else {
        if (file.size() < at + kDigits + 1 || file[at + kDigits] != '-') return std::nullopt;
        p.hash = file.substr(at, kDigits);
        if (p.hash.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        at += kDigits + 1;
    }
    p.name = file.substr(at);
    if (!DataFolder::ValidName(p.name)) return std::nullopt;
    return p;
}

// Reads errno, so it must be called before another system call can change it.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string WriteBehind::PendingName(uint64_t sequence, const std::string& name,
                                     std::optional<std::string_view> bytes) {
    char number[kDigits + 1];
    std::snprintf(number, sizeof number, "%016" PRIu64, sequence);
    return std::string(kMark) + number + "-" + (bytes ? HashText(*bytes) : kRemoval) + "-" + name;
}

WriteBehind::WriteBehind(std::string dir) : dir_(std::move(dir)) {
    thread_ = std::thread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the writer cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool WriteBehind::Write(const std::string& name, std::string_view bytes, std::string& error) {
    return Queue(name, bytes, error);
}

bool WriteBehind::Remove(const std::string& name, std::string& error) {
    return Queue(name, std::nullopt, error);
}

bool WriteBehind::Queue(const std::string& name, std::optional<std::string_view> bytes,
                        std::string& error) {
    // Only this (the saving) thread takes sequence numbers, so the number needs no lock.
    const uint64_t sequence = nextSequence_;
    Op op{sequence, name, dir_ + "/" + PendingName(sequence, name, bytes)};
    // The file is made before the op is queued, so the writer is not handed an op whose file is
    // still to come. O_EXCL refuses a name that is already there.
    const int fd = ::open(op.pendingPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Reason("cannot create", op.pendingPath);
        return false;
    }
    if (bytes && !WriteAll(fd, *bytes)) {
        error = Reason("cannot write", op.pendingPath);
        ::close(fd);
        ::unlink(op.pendingPath.c_str());
        return false;
    }
    if (bytes)
        op.fd = fd;  // synced by the writer
    else
        ::close(fd);  // a removal's mark holds nothing to sync
    {
        std::lock_guard lock(mutex_);
        // The number is used up only now; a save that failed above leaves it for the next one.
        nextSequence_ = sequence + 1;
        latest_[name] = Latest{sequence, bytes ? std::optional<std::string>(*bytes) : std::nullopt};
        queue_.push_back(std::move(op));
    }
    changed_.notify_all();
    return true;
}

std::optional<std::optional<std::string>> WriteBehind::Queued(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = latest_.find(name);
    if (it == latest_.end()) return std::nullopt;
    // Returning the inner optional wraps it in an outer one, so a queued removal comes back as a
    // full outer with an empty inner.
    return it->second.bytes;
}

void WriteBehind::Flush() {
    std::unique_lock lock(mutex_);
    // With nothing queued yet this is 0, which `landedThrough_` already meets.
    const uint64_t last = nextSequence_ - 1;
    changed_.wait(lock, [&] { return broken_ || landedThrough_ >= last; });
}

std::string WriteBehind::TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, std::string());
}

bool WriteBehind::Land(Op& op, std::string& error) {
    const std::string target = dir_ + "/" + op.name;
    if (op.fd < 0) {
        if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
            error = Reason("cannot remove", target);
            return false;
        }
        ::unlink(op.pendingPath.c_str());
        return true;
    }
    // The sync must come before the rename, or a power cut could leave the target's name on bytes
    // that never reached the disk.
    if (::fsync(op.fd) != 0) {
        error = Reason("cannot sync", op.pendingPath);
        return false;
    }
    if (::rename(op.pendingPath.c_str(), target.c_str()) != 0) {
        error = Reason("cannot rename over", target);
        return false;
    }
    return true;
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything has landed
        std::deque<Op> batch;
        // Taking the whole queue lets the slow disk work run unlocked, and lets one folder sync
        // serve the batch.
        batch.swap(queue_);
        const bool givenUp = broken_;
        lock.unlock();

        std::string error;
        size_t landed = 0;
        for (Op& op : batch) {
            // After a failure later saves must not land before it: they stay pending, in order.
            if (!givenUp && error.empty() && Land(op, error)) ++landed;
            if (op.fd >= 0) ::close(op.fd);
        }
        // Comes before `landedThrough_` moves, so `Flush` does not return ahead of this sync.
        if (landed > 0) SyncFolder(dir_);

        lock.lock();
        if (!error.empty()) {
            broken_ = true;
            error_ = error + "; the unsynced saves stay pending and land when the game next starts";
        }
        // Landed ops are the front of the batch, since nothing lands after a failure. If "a" was
        // saved as 5 and meanwhile again as 6, landing 5 leaves the entry of 6 in place.
        for (size_t i = 0; i < landed; ++i) {
            auto it = latest_.find(batch[i].name);
            if (it != latest_.end() && it->second.sequence == batch[i].sequence) latest_.erase(it);
        }
        if (landed > 0) landedThrough_ = batch[landed - 1].sequence;
        changed_.notify_all();
    }
}

WriteBehind::Recovery WriteBehind::Recover(const std::string& dir) {
    Recovery out;
    std::vector<Pending> found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string file = e->d_name;
            if (auto p = ParsePending(file))
                found.push_back(std::move(*p));
            else if (file.compare(0, std::strlen(kMark), kMark) == 0)
                ::unlink((dir + "/" + file).c_str());  // not one of ours to land
        }
        ::closedir(d);
    }
    if (found.empty()) return out;
    // readdir promises no order, and a later save must land over an earlier one.
    std::sort(found.begin(), found.end(),
              [](const Pending& a, const Pending& b) { return a.sequence < b.sequence; });
    std::string stop;
    for (const Pending& p : found) {
        const std::string path = dir + "/" + p.file, target = dir + "/" + p.name;
        if (stop.empty() && p.hash.empty()) {
            if (::unlink(target.c_str()) == 0 || errno == ENOENT)
                ++out.landed;
            else
                stop = Reason("cannot remove", target);
        } else if (stop.empty()) {
            auto bytes = ReadFile(path);
            if (!bytes || HashText(*bytes) != p.hash) {
                stop = p.file + " is not whole";
            } else {
                const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                // A matching hash may come from the page cache alone, so the file is synced before
                // the rename.
                const bool synced = fd >= 0 && ::fsync(fd) == 0;
                if (fd >= 0) ::close(fd);
                if (synced && ::rename(path.c_str(), target.c_str()) == 0) {
                    ++out.landed;
                    // The rename has used up the pending file, so the unlink below is skipped.
                    continue;
                }
                stop = Reason("cannot land", target);
            }
        }
        // Counts the file that stopped the recovery and those after it: with 3, 4 and 5 pending
        // and 4 torn, one lands and two are dropped.
        if (!stop.empty()) ++out.dropped;
        ::unlink(path.c_str());
    }
    SyncFolder(dir);
    out.note = "an earlier run left " + std::to_string(found.size()) +
               " saves in flight: " + std::to_string(out.landed) + " landed";
    if (out.dropped > 0)
        out.note += ", " + std::to_string(out.dropped) + " dropped from where " + stop;
    return out;
}

}  // namespace engine::storage
