// The worker pool: every job of a batch runs once, batches follow each other on the
// same threads, and batches handed in from several threads at once are all done.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "nesting/WorkerPool.h"

using nesting::WorkerPool;

namespace {

TEST(WorkerPool, EveryJobOfEveryBatchRunsOnce) {
  for (int workers : {1, 2, 5}) {
    SCOPED_TRACE(workers);
    WorkerPool pool(workers);
    EXPECT_EQ(workers, pool.Workers());
    // Batches of every size from empty up, and one not starting at 0.
    for (size_t n = 0; n < 40; ++n) {
      std::vector<std::atomic<int>> runs(n + 3);
      pool.Run(3, n + 3, [&](size_t j) { ++runs[j]; });
      for (size_t j = 0; j < runs.size(); ++j) EXPECT_EQ(j < 3 ? 0 : 1, runs[j].load()) << "job " << j;
    }
  }
  EXPECT_GE(WorkerPool(0).Workers(), 1) << "0 asks for the hardware threads";
}

TEST(WorkerPool, BatchesUseThePoolsThreadsAndComeFromSeveralThreads) {
  WorkerPool pool(4);
  // Jobs that wait for each other can only finish when the pool runs them side by side.
  // (A serial pool would see them time out, one at a time.)
  std::atomic<int> arrived{0}, metAll{0};
  pool.Run(0, 4, [&](size_t) {
    ++arrived;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (arrived.load() < 4 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    metAll += arrived.load() == 4;
  });
  EXPECT_EQ(4, metAll.load());

  std::atomic<long> sum{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int b = 0; b < 200; ++b) pool.Run(0, 10, [&](size_t j) { sum += static_cast<long>(j); });
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(4L * 200 * 45, sum.load());
}

}  // namespace
