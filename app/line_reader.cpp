#include "app/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace app {

LineReader::LineReader(std::string source) : source_(std::move(source)) {
    thread_ = std::thread([this] { ReadLoop(); });
}

LineReader::~LineReader() {
    stop_ = true;
    thread_.join();
}

void LineReader::ReadLoop() {
    const bool follow = source_ != "-";
    int fd = follow ? -1 : STDIN_FILENO;
    std::string partial;
    char buffer[4096];
    while (!stop_) {
        if (fd < 0) {
            fd = ::open(source_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT) break;  // there, but unreadable: nothing will come
                ::usleep(10'000);
                continue;
            }
        }
        // Wake now and then to notice stop_; a regular file always polls readable.
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) {
            if (!follow) break;
            ::usleep(5'000);  // end of file for now; it may grow
            continue;
        }
        partial.append(buffer, size_t(n));
        for (size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
            Push(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
    }
    if (!partial.empty() && !follow) Push(partial);  // a last line without its newline
    if (fd >= 0 && follow) ::close(fd);
    std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
}

void LineReader::Push(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    arrived_.notify_all();
}

std::optional<std::string> LineReader::TryPop() {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::optional<std::string> LineReader::WaitPop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [this] { return !lines_.empty() || ended_; });
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool LineReader::ended() const {
    std::lock_guard lock(mutex_);
    return ended_ && lines_.empty();
}

}  // namespace app
