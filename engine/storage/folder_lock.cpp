/*
 * Takes an exclusive, non-blocking flock on a file in the data folder and ties it to the returned
 * object's life. The open descriptor carries the lock: it passes to FolderLock on success, and on
 * failure is closed once the owner's pid has been read for the message.
 */
#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::storage {

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const std::string& dir, std::string& whyNot) {
    const std::string path = dir + "/" + kFileName;
    // No O_TRUNC: a process that fails to get the lock must still find the owner's pid inside.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        whyNot = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        // Saved before pread and close can change errno.
        const int error = errno;
        char owner[32] = {};
        const ssize_t n = ::pread(fd, owner, sizeof owner - 1, 0);
        ::close(fd);
        std::string pid = n > 0 ? std::string(owner, size_t(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        whyNot = error == EWOULDBLOCK
                     ? "the data folder " + dir + " is in use by another running mixcup" +
                           (pid.empty() ? std::string() : " (pid " + pid + ")") +
                           "; quit it first or choose another folder with --data-dir"
                     : "cannot lock " + path + ": " + std::strerror(error);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Without the truncation, pid 99 written over 12345 would leave a stray 45 on a second line.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    return std::make_unique<FolderLock>(fd);
}

FolderLock::~FolderLock() {
    ::close(fd_);  // releases the lock
}

}  // namespace engine::storage
