/*
 * Blocking write and folder-sync helpers over plain POSIX calls; neither keeps state, and the
 * caller keeps ownership of `fd`.
 */
#include "engine/storage/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine::storage {

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& dir) {
    // An empty `dir` means the root, since paths are built as `dir + "/" + name`.
    int fd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine::storage
