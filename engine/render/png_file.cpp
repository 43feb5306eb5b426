/*
 * Encodes a surface to PNG bytes in memory, then writes them out with POSIX calls. The file is
 * opened only once encoding has succeeded, so a surface that cannot be encoded leaves an existing
 * file untouched.
 */
#include "engine/render/png_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/render/png_codec.h"

namespace engine::render {
namespace {

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open: " + std::string(std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted before any byte was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is read before closing, which may change errno. A write of zero bytes
            // counts as failure, or the loop could spin forever.
            error = "cannot write: " + std::string(n < 0 ? std::strerror(errno) : "no progress");
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) {
        error = "cannot close: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    std::string png;
    if (!EncodePng(surface, png, error)) return false;
    return WriteWhole(path, png, error);
}

}  // namespace engine::render
