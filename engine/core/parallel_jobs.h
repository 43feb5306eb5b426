#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A few threads that share a job split into parts with the thread that asks: Run returns once
/// every part has run. Parts are handed out one at a time, so a thread woken late only takes
/// what is left; with no threads every part runs on the caller's.
class ParallelJobs {
public:
    explicit ParallelJobs(int threads);
    ~ParallelJobs();
    ParallelJobs(const ParallelJobs&) = delete;
    ParallelJobs& operator=(const ParallelJobs&) = delete;

    int threads() const { return static_cast<int>(threads_.size()); }
    /// Runs part(0) to part(parts - 1), each once, here and on the threads.
    void Run(int parts, const std::function<void(int)>& part);

    /// Threads worth starting on this machine beside the main thread (none in a page).
    static int DefaultThreads();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0, next_ = 0, done_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
