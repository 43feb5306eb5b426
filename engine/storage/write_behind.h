#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine::storage {

/// Saves that a kill cannot lose from the moment they are made, made durable on a thread of
/// their own so the frame never waits for the disk.
///
/// A write puts its bytes in a pending file beside the target at once (two system calls, no
/// sync): ".pending-<sequence>-<hash of the bytes>-<name>", or "...-remove-<name>" for a
/// removal. The page cache keeps it through a kill. The writer thread then takes the pending
/// files in order: sync, rename over the target (or remove it), sync the folder. A target is
/// therefore only ever replaced by synced bytes, so a power cut cannot tear it.
///
/// Pending files an earlier run left (it was killed before its writer caught up) are landed in
/// order when the folder opens again, before anything reads it. A pending file whose bytes do
/// not match its hash (a power cut caught it unsynced) ends the recovery: it and every later one
/// are dropped, so the saves on disk are always those of a moment of the earlier run.
class WriteBehind {
public:
    /// `dir` without a trailing '/'.
    explicit WriteBehind(std::string dir);
    /// Lands everything queued, then stops the thread.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// Queues `bytes` as the new content of the file `name`. True once a kill can no longer
    /// lose it; false (and `error` says why) when the pending file could not be written.
    bool Write(const std::string& name, std::string_view bytes, std::string& error);
    /// Queues the removal of the file `name`.
    bool Remove(const std::string& name, std::string& error);

    /// What is queued for `name` and not landed yet: nothing when nothing is; inside, the new
    /// bytes or (for a queued removal) nothing.
    std::optional<std::optional<std::string>> Queued(const std::string& name) const;
    /// Waits until everything queued so far has landed (or the writer has given up).
    void Flush();
    /// Why the writer gave up, once; empty when it has not. After a failure nothing more lands
    /// this run: the pending files stay, and the next run lands them in order.
    std::string TakeError();

    struct Recovery {
        int landed = 0;
        int dropped = 0;
        /// A line for the log; empty when nothing was pending.
        std::string note;
    };
    /// Lands the pending files found in `dir` (see above).
    static Recovery Recover(const std::string& dir);
    /// Every pending file's name begins with this mark.
    static constexpr const char* kMark = ".pending-";
    /// The pending file of the `sequence`th save: `bytes` for `name`, or its removal.
    static std::string PendingName(uint64_t sequence, const std::string& name,
                                   std::optional<std::string_view> bytes);

private:
    struct Op {
        uint64_t sequence = 0;
        std::string name;
        std::string pendingPath;
        int fd = -1;  // open on the pending file until it is synced; -1 for a removal
    };
    bool Queue(const std::string& name, std::optional<std::string_view> bytes, std::string& error);
    void Run();
    bool Land(Op& op, std::string& error);

    const std::string dir_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Op> queue_;
    // The newest queued content of each file, so reads see their own writes.
    struct Latest {
        uint64_t sequence;
        std::optional<std::string> bytes;
    };
    std::map<std::string, Latest> latest_;
    uint64_t nextSequence_ = 1;
    uint64_t landedThrough_ = 0;
    bool busy_ = false;  // the writer holds ops taken off the queue
    bool stop_ = false;
    bool broken_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace engine::storage
