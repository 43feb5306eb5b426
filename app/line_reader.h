#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace app {

class LineSplitter;

/// Reads command lines without ever blocking the frame loop. A file is read on a thread of its own
/// and followed as it grows (a missing file is waited for). Stdin is read by whoever takes the
/// lines, when they take them: a driver waiting on each answer then costs one wake-up a command,
/// not two. Stdin ends at end of input.
class LineReader {
public:
    /// `source` is "-" for stdin, else a file path. A line longer than `maxLine` bytes arrives
    /// cut to its first `maxLine` + 1 bytes (so it is known to be too long) as soon as that
    /// many have come; the rest of it is dropped.
    explicit LineReader(std::string source, size_t maxLine = SIZE_MAX);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next complete line, if one has arrived.
    std::optional<std::string> TryPop();
    /// The next line, waiting at most `timeout` for it.
    std::optional<std::string> WaitPop(std::chrono::milliseconds timeout);
    /// No line will ever come again (stdin closed, or the file could not be read).
    bool ended() const;

private:
    void ReadLoop();
    /// Stdin only: reads what has come, waiting up to `ms` for it; the mutex is held.
    void ReadStdin(int ms);
    void Finish();
    void Push(std::string line);
    /// Waits up to `ms` for `fd` (or, with -1, only for the wake pipe): 1 when `fd` is
    /// readable, 0 on time-out or a stop, -1 on error.
    int WaitReadable(int fd, int ms);

    std::string source_;
    size_t maxLine_;
    std::atomic<bool> stop_{false};
    // Written once on destruction, so a reader waiting for input stops at once.
    int wake_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    std::unique_ptr<LineSplitter> stdinLines_;  // set when reading stdin without a thread
    std::vector<char> stdinBuffer_;
    std::thread thread_;
};

}  // namespace app
