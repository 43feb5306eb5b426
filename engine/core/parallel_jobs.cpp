#include "engine/core/parallel_jobs.h"

#include <algorithm>

namespace engine {

ParallelJobs::ParallelJobs(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

ParallelJobs::~ParallelJobs() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int ParallelJobs::DefaultThreads() {
#ifdef __EMSCRIPTEN__
    return 0;  // a page has no threads
#else
    // Two at most: on a busy machine more threads wait longer for a core than they save.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 2);
#endif
}

void ParallelJobs::Run(int parts, const std::function<void(int)>& part) {
    if (threads_.empty() || parts <= 1) {
        for (int i = 0; i < parts; ++i) part(i);
        return;
    }
    std::unique_lock lock(mutex_);
    part_ = &part;
    parts_ = parts;
    next_ = done_ = 0;
    wake_.notify_all();
    while (next_ < parts_) {
        const int i = next_++;
        lock.unlock();
        part(i);
        lock.lock();
        ++done_;
    }
    // A part taken by a thread may still be running.
    finished_.wait(lock, [this] { return done_ == parts_; });
    part_ = nullptr;
    parts_ = next_ = done_ = 0;
}

void ParallelJobs::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_ < parts_; });
        if (stopping_) return;
        const int i = next_++;
        const std::function<void(int)>& part = *part_;
        lock.unlock();
        part(i);
        lock.lock();
        if (++done_ == parts_) finished_.notify_all();
    }
}

}  // namespace engine
