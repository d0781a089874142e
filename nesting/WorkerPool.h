// A fixed set of worker threads for the internal engine's fan-outs: made once (per run,
// or kept by a caller across runs) and handed batches of jobs, so that a run with many
// small batches does not pay for starting threads each time.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nesting {

// The worker count a run asks for, made real: 0 (or less) is the machine's hardware
// threads, and there is always at least one.
int ResolveWorkers(int asked);

class WorkerPool {
 public:
  // `workers` threads take part in each batch, the calling one among them, so
  // workers - 1 are started; 0 means the machine's hardware threads, 1 none (serial).
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Workers() const { return m_workers; }

  // Calls job(i) for i in [begin, end), on the pool's threads and the calling one,
  // returning when all are done. The jobs must write only what is their own. Batches
  // from several threads are taken one at a time.
  void Run(size_t begin, size_t end, const std::function<void(size_t)>& job);

 private:
  void Serve();
  // Takes and runs jobs of the current batch until none is left.
  void Drain();

  int m_workers = 1;
  std::vector<std::thread> m_threads;
  std::mutex m_batchLock;  // one batch at a time
  std::mutex m_lock;
  std::condition_variable m_wake, m_done;
  const std::function<void(size_t)>* m_job = nullptr;
  size_t m_next = 0, m_end = 0;
  size_t m_busy = 0;         // jobs taken and not yet finished
  unsigned m_batch = 0;      // counts batches, so a sleeping thread sees a new one
  bool m_stop = false;
};

}  // namespace nesting
