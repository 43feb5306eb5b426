// Parts of a job shared with a few threads: each part runs once, and Run returns only after all
// of them, however many threads there are and however often it is called.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/parallel_jobs.h"

namespace {

TEST(ParallelJobs, EveryPartRunsOnceBeforeRunReturns) {
    for (const int threads : {0, 1, 3}) {
        engine::ParallelJobs jobs(threads);
        for (const int parts : {0, 1, 2, 7, 40}) {
            for (int round = 0; round < 100; ++round) {
                std::vector<std::atomic<int>> ran(static_cast<size_t>(parts));
                jobs.Run(parts, [&](int i) { ran[static_cast<size_t>(i)].fetch_add(1); });
                for (int i = 0; i < parts; ++i)
                    ASSERT_EQ(ran[static_cast<size_t>(i)].load(), 1)
                        << threads << " threads, part " << i << " of " << parts;
            }
        }
    }
}

}  // namespace
