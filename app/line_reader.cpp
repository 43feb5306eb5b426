/*
 * Collects command lines from a file or stdin into one queue, lines_, which TryPop and WaitPop
 * empty from the front. For a file, a thread runs ReadLoop, which cuts the bytes into lines and
 * hands them over through Push; for stdin there is no thread, and the call that takes a line reads
 * through ReadStdin. In both cases mutex_ guards the queue and ended_.
 */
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
    // If the pipe fails, both ends are -1; poll skips negative descriptors, so waits then end only
    // by input or time-out and a stop is noticed a little later.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    if (source_ == "-")
        stdinLines_ = std::make_unique<LineSplitter>(maxLine_);
    else
        thread_ = std::thread([this] { ReadLoop(); });
}

LineReader::~LineReader() {
    // stop_ is set before the byte is written, so the woken thread sees it; the pipe is closed
    // only after the join, since the thread polls it until then.
    stop_ = true;
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

int LineReader::WaitReadable(int fd, int ms) {
    pollfd p[2] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(p, fd >= 0 ? 2 : 1, ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (stop_ || (p[0].revents & POLLIN)) return 0;
    // Any event on fd counts, a hang-up or error too, so that the read that follows reports it.
    return ready > 0 && fd >= 0 && p[1].revents ? 1 : 0;
}

void LineReader::ReadStdin(int ms) {
    if (ended_) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&p, 1, ms);
    if (ready < 0 && errno != EINTR) return Finish();
    if (ready <= 0) return;
    if (!(p.revents & POLLIN)) {
        // Hung up or broken with nothing left to read.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return Finish();
        return;
    }
    stdinBuffer_.resize(64 * 1024);
    const ssize_t n = ::read(STDIN_FILENO, stdinBuffer_.data(), stdinBuffer_.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) return Finish();
    stdinLines_->Feed(std::string_view(stdinBuffer_.data(), size_t(n)),
                      [this](std::string line) { lines_.push_back(std::move(line)); });
}

void LineReader::Finish() {
    if (auto last = stdinLines_->Finish()) lines_.push_back(std::move(*last));  // no newline
    ended_ = true;
}

void LineReader::ReadLoop() {
    int fd = -1;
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
        // The descriptor stays open, so the next read goes on at the same offset. Without the
        // pause the loop would spin, as a regular file polls readable even at its end.
        if (n == 0) {
            WaitReadable(-1, 5);  // end of file for now; it may grow
            continue;
        }
        lines.Feed(std::string_view(buffer.data(), size_t(n)), push);
    }
    if (fd >= 0) ::close(fd);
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
    if (stdinLines_ && lines_.empty()) ReadStdin(0);
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

std::optional<std::string> LineReader::WaitPop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (stdinLines_) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        // One read may bring only part of a line, so the time left is worked out anew: with 100 ms
        // and a fragment after 30, the next poll waits up to 70. A zero timeout still polls once.
        for (auto left = timeout; lines_.empty() && !ended_ && left.count() >= 0;) {
            ReadStdin(int(left.count()));
            left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
        }
    } else {
        arrived_.wait_for(lock, timeout, [this] { return !lines_.empty() || ended_; });
    }
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

bool LineReader::ended() const {
    std::lock_guard lock(mutex_);
    // Lines queued before the end must be taken first. The end of stdin is found only while taking
    // a line, so polling this alone would not notice it.
    return ended_ && lines_.empty();
}

}  // namespace app
