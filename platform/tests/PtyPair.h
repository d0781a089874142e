// A pseudo-terminal pair for serial-port tests: the test holds the far end (the
// master) and writes what a device would send; the port opens the terminal end by
// its path, as it opens /dev/ttyS0.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

// A pseudo-terminal pair; the far end writes what a tablet would send.
class PtyPair {
 public:
  PtyPair() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
      const char* name = ::ptsname(m_master);
      if (name) m_path = name;
    }
    // The terminal end stays open here too (raw), so that the line does not hang up
    // between two openings by the port; it never reads.
    if (!m_path.empty()) {
      m_slave = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (m_slave >= 0) {
        termios t;
        ::tcgetattr(m_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
      }
    }
  }
  ~PtyPair() {
    CloseFar();
    if (m_slave >= 0) ::close(m_slave);
  }
  bool Ok() const { return m_master >= 0 && m_slave >= 0; }
  const std::string& Path() const { return m_path; }
  void Send(const std::string& bytes) { ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
  // What the port wrote, waiting at most timeoutMs for the first byte.
  std::string Received(int timeoutMs = 1000) {
    std::string out;
    pollfd p{m_master, POLLIN, 0};
    while (::poll(&p, 1, out.empty() ? timeoutMs : 50) > 0) {
      char buf[256];
      ssize_t r = ::read(m_master, buf, sizeof buf);
      if (r <= 0) break;
      out.append(buf, static_cast<size_t>(r));
    }
    return out;
  }
  // Writes what fits within 50 ms, never blocking longer (a flood that the reader
  // may stop taking).
  void SendSome(const std::string& bytes) {
    pollfd p{m_master, POLLOUT, 0};
    if (::poll(&p, 1, 50) <= 0) return;
    const int flags = ::fcntl(m_master, F_GETFL);
    ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK);
    ssize_t r = ::write(m_master, bytes.data(), bytes.size());
    (void)r;
    ::fcntl(m_master, F_SETFL, flags);
  }
  void CloseFar() {
    if (m_master >= 0) ::close(m_master);
    m_master = -1;
  }

 private:
  int m_master = -1;
  int m_slave = -1;
  std::string m_path;
};

