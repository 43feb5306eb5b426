#include "app/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "app/line_splitter.h"

namespace app {

LineReader::LineReader(std::string source, size_t maxLine)
    : source_(std::move(source)), maxLine_(maxLine) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { ReadLoop(); });
}

LineReader::~LineReader() {
    stop_ = true;
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    thread_.join();
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

int LineReader::WaitReadable(int fd, int ms) {
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(p, fd >= 0 ? 2 : 1, ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (stop_ || (p[0].revents & POLLIN)) return 0;
    return ready > 0 && fd >= 0 && p[1].revents ? 1 : 0;
}

void LineReader::ReadLoop() {
    const bool follow = source_ != "-";
    int fd = follow ? -1 : STDIN_FILENO;
    LineSplitter lines(maxLine_);
    const LineSplitter::Take push = [this](std::string line) { Push(std::move(line)); };
    std::vector<char> buffer(64 * 1024);
    while (!stop_) {
        if (fd < 0) {
            fd = ::open(source_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno != ENOENT) break;  // there, but unreadable: nothing will come
                WaitReadable(-1, 10);
                continue;
            }
        }
        // A regular file always polls readable; the wake pipe ends the wait on a stop.
        const int ready = WaitReadable(fd, 50);
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) {
            if (!follow) break;
            WaitReadable(-1, 5);  // end of file for now; it may grow
            continue;
        }
        lines.Feed(std::string_view(buffer.data(), size_t(n)), push);
    }
    if (!follow)
        if (auto last = lines.Finish()) Push(std::move(*last));  // no newline after it
    if (fd >= 0 && follow) ::close(fd);
    std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
}

void LineReader::Push(std::string line) {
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
