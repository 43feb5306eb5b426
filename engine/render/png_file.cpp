#include "engine/render/png_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::render {
namespace {

// An SDL stream that appends whatever is written to a string.
SDL_RWops* OpenStringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // The PNG writer only streams forward; asking where it is is all it may do.
        if (whence != RW_SEEK_CUR || offset != 0)
            return SDL_SetError("a string writer cannot seek");
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open: " + std::string(std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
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
    SDL_RWops* rw = OpenStringWriter(png);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || png.empty()) {
        error = std::string("cannot encode: ") + IMG_GetError();
        return false;
    }
    return WriteWhole(path, png, error);
}

}  // namespace engine::render
