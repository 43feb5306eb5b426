#pragma once
#include <memory>
#include <string>

namespace engine::storage {

/// Sole use of a data folder by one running process: an advisory flock on a lock file in it.
/// The kernel drops the lock when the process ends however it ends, so a killed run never
/// leaves a stale lock behind. The lock file holds the owner's pid, for the message only.
class FolderLock {
public:
    static constexpr const char* kFileName = ".mixcup.lock";

    /// The lock on `dir`, or null with the reason in `whyNot` (another process holds it, or the
    /// lock file cannot be made).
    static std::unique_ptr<FolderLock> TryAcquire(const std::string& dir, std::string& whyNot);
    /// Takes over an open, locked lock file.
    explicit FolderLock(int fd) : fd_(fd) {}
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace engine::storage
