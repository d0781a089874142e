// Serial ports over termios and poll(); see SerialPort.h.
#include "platform/sys/SerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sys/Profile.h"

int SetSerialRateExact(int fd, int rate);  // SerialBaud.cpp

namespace {

using Clock = std::chrono::steady_clock;

// A device path a setting may name: absolute under /dev/, no "." or ".." part, no
// control characters, and short.
bool IsDevicePath(const char* path) {
  const size_t n = std::strlen(path);
  if (n <= 5 || n >= 256 || std::strncmp(path, "/dev/", 5) != 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(path[i]) < 0x20 || path[i] == 0x7F) return false;
  }
  for (const char* p = path; *p;) {
    const char* slash = std::strchr(p, '/');
    const size_t len = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
    if ((len == 1 && p[0] == '.') || (len == 2 && p[0] == '.' && p[1] == '.')) return false;
    if (!slash) break;
    p = slash + 1;
  }
  return true;
}

// B0 means here that the rate has no constant. FillSerialTermios and Configure both test for it,
// and it must not reach the port, where B0 asks the driver to hang up the line.
speed_t SpeedConstant(int rate) {
  switch (rate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
  }
}

// Milliseconds left until `end`, 0 when past.
int MsLeft(Clock::time_point end) {
  // Part of a millisecond is cut off, so the last one counts as past. The cap of 1 << 30 keeps the
  // result within the int that poll() takes.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// Waits for `events` on fd: 1 ready, 0 timed out, -1 failed or hung up (errno set).
int PollFor(int fd, short events, int timeoutMs, short* revents) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    *revents = p.revents;
    if (r == 0) return 0;
    // The wanted event is tested before the error flags, so a line that hung up with data still
    // waiting counts as ready.
    if (p.revents & events) return 1;
    errno = (p.revents & POLLNVAL) ? EBADF : EIO;
    return -1;
  }
}

}  // namespace

bool CSerialPort::Open(const char* devicePath, bool forWrite) {
  Close();
  if (!devicePath || !IsDevicePath(devicePath)) {
    errno = EINVAL;
    return false;
  }
  // O_NONBLOCK keeps open() from waiting for a carrier and lets Read and Write do their waiting in
  // poll(), where the timeouts can be kept. O_NOCTTY stops the port from becoming the process's
  // controlling terminal.
  const int fd = ::open(devicePath, (forWrite ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd)) {
    ::close(fd);
    errno = ENOTTY;
    return false;
  }
  // One holder at a time, as a port opened without sharing.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    errno = e;
    return false;
  }
  // The descriptor is kept only after every check has passed, so a failed Open leaves the port
  // closed, even if it was open before. All-zero timeouts make Read wait without limit until its
  // buffer is full.
  m_fd = fd;
  m_mask = 0;
  m_countsKnown = false;
  m_timeouts = COMMTIMEOUTS{};
  return true;
}

void CSerialPort::Close() {
  if (m_fd >= 0) ::close(m_fd);  // the lock goes with the descriptor
  m_fd = -1;
}

bool FillSerialTermios(const SerialSettings& s, termios* t) {
  static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  // The settings are checked before the structure is touched, which also keeps the index into
  // kSizes within 0 to 3. One and a half stop bits are taken only with five data bits.
  if (s.byteSize < 5 || s.byteSize > 8 || s.parity < NOPARITY || s.parity > SPACEPARITY || s.stopBits < ONESTOPBIT ||
      s.stopBits > TWOSTOPBITS || (s.stopBits == ONE5STOPBITS && s.byteSize != 5) || s.baudRate <= 0) {
    errno = EINVAL;
    return false;
  }
  ::cfmakeraw(t);
  t->c_cflag |= CREAD | CLOCAL;  // the carrier line never hangs up the port
  t->c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  t->c_cflag |= kSizes[s.byteSize - 5];
  // Two stop bits with five data bits are one and a half on the line.
  if (s.stopBits != ONESTOPBIT) t->c_cflag |= CSTOPB;
  switch (s.parity) {
    case ODDPARITY: t->c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t->c_cflag |= PARENB; break;
    // CMSPAR fixes the parity bit instead of computing it: with PARODD it is 1 (mark), without it
    // 0 (space).
    case MARKPARITY: t->c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SPACEPARITY: t->c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (s.parity != NOPARITY) t->c_iflag |= INPCK;
  t->c_iflag &= ~(IXON | IXOFF | IXANY);
  if (s.flow == SerialFlow::kHardware) t->c_cflag |= CRTSCTS;
  if (s.flow == SerialFlow::kXonXoff) {
    t->c_iflag |= IXON | IXOFF;
    t->c_cc[VSTART] = 0x11;
    t->c_cc[VSTOP] = 0x13;
  }
  // With both at 0 a read returns at once with what is there, even nothing. Read counts on this
  // and does its waiting itself.
  t->c_cc[VMIN] = 0;
  t->c_cc[VTIME] = 0;
  // 38400 holds the place of a rate without a constant until Configure sets the true one.
  const speed_t speed = SpeedConstant(s.baudRate);
  ::cfsetispeed(t, speed == B0 ? B38400 : speed);
  ::cfsetospeed(t, speed == B0 ? B38400 : speed);
  return true;
}

bool CSerialPort::Configure(const SerialSettings& s) {
  if (m_fd < 0) return errno = EBADF, false;
  termios t;
  if (::tcgetattr(m_fd, &t) != 0) return false;
  // Kept because tcsetattr() below changes the port before the exact rate is tried. When the
  // device then gives another rate, say 14423 for 14400, the old settings are put back and the
  // call fails.
  const termios old = t;
  if (!FillSerialTermios(s, &t)) return false;
  if (::tcsetattr(m_fd, TCSANOW, &t) != 0) return false;
  // Rates without a speed constant are set exactly afterwards.
  if (SpeedConstant(s.baudRate) == B0 && SetSerialRateExact(m_fd, s.baudRate) != s.baudRate) {
    ::tcsetattr(m_fd, TCSANOW, &old);
    errno = EINVAL;
    return false;
  }
  return true;
}

bool CSerialPort::SetTimeouts(const COMMTIMEOUTS& timeouts) {
  if (m_fd < 0) return errno = EBADF, false;
  m_timeouts = timeouts;
  return true;
}

bool CSerialPort::Purge() {
  if (m_fd < 0) return errno = EBADF, false;
  return ::tcflush(m_fd, TCIOFLUSH) == 0;
}

bool CSerialPort::PurgeInput() {
  if (m_fd < 0) return errno = EBADF, false;
  return ::tcflush(m_fd, TCIFLUSH) == 0;
}

// Reads until the buffer is full or the timeouts end the wait. Running out of time is a success,
// so the caller must look at *got, which is kept up to date and may be above 0 even when the call
// fails.
bool CSerialPort::Read(void* out, size_t size, DWORD* got) {
  *got = 0;
  if (m_fd < 0) return errno = EBADF, false;
  if (size == 0) return true;
  const COMMTIMEOUTS& t = m_timeouts;
  auto* bytes = static_cast<uint8_t*>(out);
  // An interval of MAXDWORD with zero totals takes what is already there and does not wait.
  const bool atOnce = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                      t.ReadTotalTimeoutConstant == 0;
  // With MAXDWORD in both the interval and the multiplier, the first bytes to arrive end the call,
  // and the constant is the longest wait for them.
  const bool firstByte = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                         t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;
  const bool interval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
  bool total = !atOnce && (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0);
  Clock::time_point end = Clock::now();
  if (firstByte) {
    end += std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
  } else if (total) {
    // A multiplier of 10 with 100 bytes asked and a constant of 500 gives 10 * 100 + 500 = 1500
    // ms. The cap keeps the end time from overflowing the clock's nanoseconds.
    const unsigned long long ms =
        static_cast<unsigned long long>(t.ReadTotalTimeoutMultiplier) * size + t.ReadTotalTimeoutConstant;
    end += std::chrono::milliseconds(std::min<unsigned long long>(ms, 1ULL << 40));
  }
  size_t have = 0;
  for (;;) {
    const ssize_t r = ::read(m_fd, bytes + have, size - have);
    if (r > 0) {
      have += static_cast<size_t>(r);
      *got = static_cast<DWORD>(have);
      if (have == size || atOnce || firstByte) return true;
      continue;
    }
    // A raw terminal with no minimum count answers 0 when nothing waits; a hung-up
    // line is found by the wait below.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) return false;
    if (atOnce) return true;
    int wait = -1;
    if (firstByte || total) wait = MsLeft(end);
    // The gap between bytes is timed only once one has come, and the shorter limit wins: with 300
    // ms left in total and an interval of 50, the wait is 50.
    if (interval && have > 0) wait = wait < 0 ? static_cast<int>(std::min<DWORD>(t.ReadIntervalTimeout, 1 << 30))
                                               : std::min<int>(wait, static_cast<int>(std::min<DWORD>(t.ReadIntervalTimeout, 1 << 30)));
    if ((firstByte || total) && wait == 0) return true;
    short revents = 0;
    const int ready = PollFor(m_fd, POLLIN, wait, &revents);
    if (ready == 0) return true;  // out of time: what came so far
    if (ready < 0) return false;
  }
}

// Time running out also returns true, with *written below size. Without write timeouts the call
// waits until the device has taken everything or fails.
bool CSerialPort::Write(const void* data, size_t size, DWORD* written) {
  *written = 0;
  if (m_fd < 0) return errno = EBADF, false;
  const COMMTIMEOUTS& t = m_timeouts;
  const bool total = t.WriteTotalTimeoutMultiplier != 0 || t.WriteTotalTimeoutConstant != 0;
  const unsigned long long ms =
      static_cast<unsigned long long>(t.WriteTotalTimeoutMultiplier) * size + t.WriteTotalTimeoutConstant;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::min<unsigned long long>(ms, 1ULL << 40));
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t r = ::write(m_fd, bytes + done, size - done);
    if (r > 0) {
      done += static_cast<size_t>(r);
      *written = static_cast<DWORD>(done);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) return false;
    const int wait = total ? MsLeft(end) : -1;
    if (total && wait == 0) return true;
    short revents = 0;
    const int ready = PollFor(m_fd, POLLOUT, wait, &revents);
    if (ready == 0) return true;
    if (ready < 0) return false;
  }
  return true;
}

DWORD CSerialPort::GetInputCount() const {
  int n = 0;
  if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<DWORD>(n);
}

// These are the driver's running totals, not the state of the lines. The first six slots must keep
// the order of kEvents in LineEventsSince, which pairs them by index.
bool CSerialPort::ReadLineCounts(int counts[7]) const {
  serial_icounter_struct c;
  std::memset(&c, 0, sizeof c);
  if (m_fd < 0 || ::ioctl(m_fd, TIOCGICOUNT, &c) != 0) return false;
  counts[0] = c.cts;
  counts[1] = c.dsr;
  counts[2] = c.dcd;
  counts[3] = c.rng;
  counts[4] = c.brk;
  counts[5] = c.frame + c.overrun + c.parity + c.buf_overrun;
  counts[6] = 0;
  return true;
}

DWORD CSerialPort::SetEventMask(DWORD mask) {
  m_mask = mask;
  // The counts now become the base for later comparisons, so changes before this call are not
  // reported. When they cannot be read, only EV_RXCHAR can be left in the result.
  m_countsKnown = ReadLineCounts(m_counts);
  DWORD can = EV_RXCHAR;
  if (m_countsKnown) can |= kLineEvents;
  return mask & can;
}

// The line events counted since the last look, by the mask.
DWORD CSerialPort::LineEventsSince() {
  if (!m_countsKnown) return 0;
  int now[7];
  if (!ReadLineCounts(now)) return 0;
  static const DWORD kEvents[6] = {EV_CTS, EV_DSR, EV_RLSD, EV_RING, EV_BREAK, EV_ERR};
  DWORD events = 0;
  for (int i = 0; i < 6; ++i) {
    // Counts are compared for change only: a CTS count going from 4 to 6 gives one EV_CTS. The
    // base moves on for events outside the mask too, so those are dropped and not kept for later.
    if (now[i] != m_counts[i]) events |= kEvents[i];
    m_counts[i] = now[i];
  }
  return events & m_mask;
}

CSerialPort::WaitResult CSerialPort::WaitEvent(DWORD timeoutMs, DWORD* events) {
  *events = 0;
  if (m_fd < 0) return errno = EBADF, WaitResult::kFailed;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::min<DWORD>(timeoutMs, 1u << 30));
  // Line events are looked at between short polls; the driver gives no descriptor
  // event for them.
  const int slice = m_countsKnown ? 50 : -1;
  for (;;) {
    int wait = MsLeft(end);
    if (slice > 0) wait = std::min(wait, slice);
    short revents = 0;
    pollfd p{m_fd, POLLIN, 0};
    // Without EV_RXCHAR in the mask, poll() only looks for a hang-up and returns at once. Given
    // the full wait, unread bytes would end it each time and the loop would spin.
    int r = ::poll(&p, 1, (m_mask & EV_RXCHAR) ? wait : 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return WaitResult::kFailed;
    revents = p.revents;
    // A hung-up line may still hold bytes that came before it; once they are read
    // the wait fails rather than report the same readiness again and again.
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) && GetInputCount() == 0) {
      errno = (revents & POLLNVAL) ? EBADF : EIO;
      return WaitResult::kFailed;
    }
    DWORD got = LineEventsSince();
    // This tells that bytes are waiting, not that new ones came, so it is reported again on later
    // calls until they are read.
    if ((revents & POLLIN) && (m_mask & EV_RXCHAR)) got |= EV_RXCHAR;
    if (got) {
      *events = got;
      return WaitResult::kEvents;
    }
    if (!(m_mask & EV_RXCHAR) && wait > 0) {
      ::poll(nullptr, 0, wait);  // nothing to watch on the descriptor: just the time
    }
    // A slice that ends before the full time goes round again. As the test stands last, a timeout
    // of 0 still gets one look at the line.
    if (MsLeft(end) == 0) return WaitResult::kTimeout;
  }
}

// Turns COM1 to COM9 and LPT1 to LPT9, in either case, into a device path: "com3" looks up the key
// COM3 and falls back to /dev/ttyS2. Other names give an empty string. The path is not checked
// here; Open does that.
CString PortDevicePath(const char* portName, const char* settingsFile) {
  if (!portName) return CString();
  const size_t n = std::strlen(portName);
  if (n != 4 || !std::isdigit(static_cast<unsigned char>(portName[3])) || portName[3] == '0') return CString();
  char kind[4] = {};
  for (int i = 0; i < 3; ++i) kind[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(portName[i])));
  const int number = portName[3] - '0';
  char key[5] = {kind[0], kind[1], kind[2], portName[3], 0};
  char def[32];
  if (std::strcmp(kind, "COM") == 0) {
    std::snprintf(def, sizeof def, "/dev/ttyS%d", number - 1);
  } else if (std::strcmp(kind, "LPT") == 0) {
    std::snprintf(def, sizeof def, "/dev/lp%d", number - 1);
  } else {
    return CString();
  }
  char path[256] = {};
  if (settingsFile && *settingsFile) {
    GetPrivateProfileString("Ports", key, def, path, sizeof path, settingsFile);
  } else {
    std::snprintf(path, sizeof path, "%s", def);
  }
  return CString(path);
}
