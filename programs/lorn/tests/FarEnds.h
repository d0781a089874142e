// The far ends of the ports the print manager writes to, held by the tests: a
// pseudo-terminal (the serial side: the test holds the master, the writer opens the
// terminal end) and a FIFO (the parallel side). Each reads on a thread of its own into
// what it received, and can stop reading for a while (a plotter that stalls).
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace lorntest {

class FarEnd {
 public:
  virtual ~FarEnd() { StopReader(); }
  const std::string& Path() const { return m_path; }
  std::string Received() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_received;
  }
  size_t ReceivedSize() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_received.size();
  }
  // Waits until `size` bytes came or `ms` passed.
  bool WaitFor(size_t size, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ReceivedSize() < size) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void SetReading(bool on) {
    if (on) m_readLimit = SIZE_MAX;
    m_reading = on;
  }
  // The far end stops reading by itself once `size` bytes came, whatever the pace of the
  // test's own thread: a job must not drain into the buffers before a test stalls it.
  void StopReadingAt(size_t size) { m_readLimit = size; }
  // Room for what will come, so that receiving allocates nothing (a benchmark counts
  // the heap of the writer alone).
  void Reserve(size_t size) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_received.reserve(size);
  }

 protected:
  void StartReader() {
    m_run = true;
    m_thread = std::thread([this] {
      char buf[4096];
      while (m_run) {
        if (!m_reading || m_fd < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        if ((p.revents & POLLIN) == 0) {
          // A FIFO without a writer, a terminal without its other end: wait.
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        size_t room = sizeof buf;
        {
          std::lock_guard<std::mutex> hold(m_mutex);
          const size_t limit = m_readLimit;
          if (m_received.size() >= limit) {
            m_reading = false;
            continue;
          }
          room = std::min(room, limit - m_received.size());
        }
        const ssize_t r = ::read(m_fd, buf, room);
        if (r > 0) {
          std::lock_guard<std::mutex> hold(m_mutex);
          m_received.append(buf, static_cast<size_t>(r));
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
    });
  }
  void StopReader() {
    m_run = false;
    if (m_thread.joinable()) m_thread.join();
  }

  int m_fd = -1;
  std::string m_path;
  std::atomic<bool> m_run{false};
  std::atomic<bool> m_reading{true};
  std::atomic<size_t> m_readLimit{SIZE_MAX};
  std::thread m_thread;
  std::mutex m_mutex;
  std::string m_received;
};

// The serial side: COMn mapped to the terminal end.
class PtyFarEnd : public FarEnd {
 public:
  PtyFarEnd() {
    m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd >= 0 && ::grantpt(m_fd) == 0 && ::unlockpt(m_fd) == 0) {
      if (const char* name = ::ptsname(m_fd)) m_path = name;
    }
    // The terminal end stays open here too, so that the line does not hang up between
    // two jobs (the writer opens and closes it for each one).
    if (!m_path.empty()) m_keep = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    StartReader();
  }
  ~PtyFarEnd() override {
    StopReader();
    CloseFar();
    if (m_keep >= 0) ::close(m_keep);
  }
  bool Ok() const { return m_fd >= 0 && m_keep >= 0; }
  // Bytes the plotter sends (XON, XOFF).
  bool Send(const std::string& bytes) {
    return m_fd >= 0 && ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // The line settings of the terminal end as the writer left them.
  bool Settings(termios* t) const { return m_keep >= 0 && ::tcgetattr(m_keep, t) == 0; }
  void CloseFar() {
    StopReader();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_keep = -1;
};

// The parallel side: LPTn mapped to a FIFO that the test reads.
class FifoFarEnd : public FarEnd {
 public:
  explicit FifoFarEnd(const std::string& path) {
    m_path = path;
    if (::mkfifo(path.c_str(), 0600) == 0) m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    StartReader();
  }
  ~FifoFarEnd() override {
    StopReader();
    if (m_fd >= 0) ::close(m_fd);
    ::unlink(m_path.c_str());
  }
  bool Ok() const { return m_fd >= 0; }
};

}  // namespace lorntest
