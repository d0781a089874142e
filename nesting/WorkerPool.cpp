// The worker threads of the internal engine's fan-outs.
#include "nesting/WorkerPool.h"

#include <algorithm>

namespace nesting {

int ResolveWorkers(int asked) {
  // hardware_concurrency may return 0 when the count is not known, and max turns that into one
  // worker.
  return asked > 0 ? asked : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int workers) {
  m_workers = ResolveWorkers(workers);
  for (int t = 1; t < m_workers; ++t) m_threads.emplace_back([this] { Serve(); });
}

WorkerPool::~WorkerPool() {
  {
    // The flag changes under m_lock, so a thread between testing its wait condition and falling
    // asleep cannot miss the wake-up.
    std::lock_guard<std::mutex> g(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_threads) t.join();
}

void WorkerPool::Drain() {
  std::unique_lock<std::mutex> g(m_lock);
  while (m_job && m_next < m_end) {
    const size_t j = m_next++;
    ++m_busy;
    const std::function<void(size_t)>& job = *m_job;
    g.unlock();
    job(j);
    g.lock();
    // Both tests are needed: m_busy can fall to 0 while indices of the batch still wait to be
    // taken.
    if (--m_busy == 0 && m_next >= m_end) m_done.notify_all();
  }
}

void WorkerPool::Serve() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(m_lock);
      // A thread waking after its batch is over finds m_job null or no index left, so Drain
      // returns at once.
      m_wake.wait(g, [&] { return m_stop || m_batch != seen; });
      if (m_stop) return;
      seen = m_batch;
    }
    Drain();
  }
}

void WorkerPool::Run(size_t begin, size_t end, const std::function<void(size_t)>& job) {
  if (end <= begin) return;
  if (m_threads.empty() || end - begin == 1) {
    for (size_t j = begin; j < end; ++j) job(j);
    return;
  }
  std::lock_guard<std::mutex> batch(m_batchLock);
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_job = &job;
    m_next = begin;
    m_end = end;
    ++m_batch;
  }
  // Wake only the threads the batch can use: the calling thread takes a job too.
  const size_t helpers = std::min(m_threads.size(), end - begin - 1);
  for (size_t k = 0; k < helpers; ++k) m_wake.notify_one();
  Drain();
  std::unique_lock<std::mutex> g(m_lock);
  // m_job only points to the caller's function, so Run must not return while a thread is still
  // inside it.
  m_done.wait(g, [&] { return m_busy == 0 && m_next >= m_end; });
  m_job = nullptr;
}

}  // namespace nesting
